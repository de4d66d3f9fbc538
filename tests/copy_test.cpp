// lotrix copy: all tables from one database to another, of either engine.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "lotrix/lotrix.h"
#include "src/database/connection_access.h"
#include "src/database/fingerprint.h"
#include "tests/support/engine.h"
#include "tests/support/fixture.h"
#include "tests/support/program.h"

namespace lotrix::test {
namespace {

using Texts = std::vector<std::string>;

const Texts kTables = {"provider", "enroll",   "physicn",  "neworder", "influenza", "distrib",
                       "provhas",  "dosesadm", "stock",    "lots",     "pvaccref",  "vaccref",
                       "funding",  "actref",   "sectoref", "subdiv",   "zipcodes",  "nextid"};

// A SQLite file, looked at by the engine's own means.
Rows QueryFile(const std::string& file, const std::string& sql) {
  sqlite3* database = nullptr;
  sqlite3_open(file.c_str(), &database);
  sqlite3_busy_timeout(database, 5000);
  Rows rows;
  const auto keep = [](void* kept, int columns, char** cells, char** /*names*/) {
    Row row;
    for (int i = 0; i < columns; ++i) row.emplace_back(cells[i] == nullptr ? "<null>" : cells[i]);
    static_cast<Rows*>(kept)->push_back(std::move(row));
    return 0;
  };
  char* message = nullptr;
  const int result = sqlite3_exec(database, sql.c_str(), keep, &rows, &message);
  const std::string text = message == nullptr ? "" : message;
  sqlite3_free(message);
  sqlite3_close(database);
  if (result != SQLITE_OK) throw std::runtime_error(text);
  return rows;
}

// A value with its kind, a double with all of its bits.
std::string Described(const Value& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, Null>) {
          return "Null";
        } else if constexpr (std::is_same_v<Held, bool>) {
          return held ? "true" : "false";
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          return "whole " + std::to_string(held);
        } else if constexpr (std::is_same_v<Held, double>) {
          return "double " + std::to_string(std::bit_cast<std::uint64_t>(held));
        } else if constexpr (std::is_same_v<Held, Date>) {
          return "date " + std::to_string(held.year) + "-" + std::to_string(held.month) + "-" +
                 std::to_string(held.day);
        } else if constexpr (std::is_same_v<Held, std::string>) {
          return "text " + held;
        } else {
          return "?";
        }
      },
      value);
}

// Every row of a table, in an order of its own.
Rows Described(const std::string& connectionString, const std::string& table) {
  Connection connection;
  connection.Open(connectionString);
  Rows rows;
  const auto records = connection.Execute("SELECT * FROM " + table);
  for (; !records->EndOfFile(); records->MoveNext()) {
    Row row;
    for (std::int32_t i = 0; i < records->Fields().Count(); ++i) {
      row.push_back(records->Fields().Item(i).Name() + " " +
                    Described(records->Fields().Item(i).Value()));
    }
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The source is a database of the engine that the suite runs on; the target a file of
// the embedded engine, or the other way round.
class CopyTest : public ::testing::Test {
 protected:
  CopyTest() : source_(MakeTestDatabase()) {}

  [[nodiscard]] std::string Path(const std::string& name) const {
    return folder_.path() + "/" + name;
  }
  [[nodiscard]] std::string ToFile(const std::string& name) const {
    return "Provider=SQLite;Data Source=" + Path(name) + ";Synchronous=OFF";
  }
  [[nodiscard]] std::string Source() const { return source_->ConnectionString(); }
  void Execute(const std::string& sql) { source_->Execute(sql); }

  Outcome Run(const Texts& arguments, StandardError standardError = StandardError::kFile) {
    return RunProgram(folder_.path(), arguments, standardError);
  }
  Outcome Copy(const std::string& from, const std::string& to) {
    return Run({"copy", "--from", from, "--to", to});
  }

  void ExpectSameTables(const std::string& left, const std::string& right) {
    for (const std::string& table : kTables) {
      EXPECT_EQ(Described(left, table), Described(right, table)) << table;
    }
  }

  // A file with the tables, and what else there is to be.
  std::string MakeFile(const std::string& name, const std::string& sql = {}) {
    Connection connection;
    connection.Open(ToFile(name));
    connection.CreateSchema();
    connection.Close();
    if (!sql.empty()) QueryFile(Path(name), sql);
    return ToFile(name);
  }

  // Refused before anything was done.
  void ExpectRefused(const Outcome& outcome, const std::string& words) {
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "lotrix copy: " + words + "\n");
  }

 private:
  TemporaryFolder folder_;
  std::unique_ptr<TestDatabase> source_;
};

// --- What is copied ---------------------------------------------------------

TEST_F(CopyTest, EveryTableIsCopiedThereAndBack) {
  Connection filling;
  filling.Open(Source());
  ASSERT_TRUE(AddSampleData(filling));
  for (const std::string& table : kTables) {
    EXPECT_FALSE(Described(Source(), table).empty()) << table;
  }
  const Outcome there = Copy(Source(), ToFile("there.db"));
  EXPECT_EQ(there.exitCode, 0) << there.err;
  EXPECT_EQ(there.err, "");
  ExpectSameTables(Source(), ToFile("there.db"));

  const std::unique_ptr<TestDatabase> again = MakeTestDatabase();
  EXPECT_EQ(Copy(ToFile("there.db"), again->ConnectionString()).exitCode, 0);
  ExpectSameTables(Source(), again->ConnectionString());

  const std::unique_ptr<TestDatabase> beside = MakeTestDatabase();
  EXPECT_EQ(Copy(Source(), beside->ConnectionString()).exitCode, 0);
  ExpectSameTables(Source(), beside->ConnectionString());
}

TEST_F(CopyTest, TheSummaryTellsTheRowsOfEachTable) {
  Execute(
      "INSERT INTO funding (fundcode) VALUES ('1'), ('2'), ('2');"
      "INSERT INTO nextid (ctablename, inextid) VALUES ('distrib', 1)");
  const Outcome outcome = Copy(Source(), ToFile("target.db"));
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            "table               rows\n"
            "----------  ------------\n"
            "provider               0\n"
            "enroll                 0\n"
            "physicn                0\n"
            "neworder               0\n"
            "influenza              0\n"
            "distrib                0\n"
            "provhas                0\n"
            "dosesadm               0\n"
            "stock                  0\n"
            "lots                   0\n"
            "pvaccref               0\n"
            "vaccref                0\n"
            "funding                3\n"
            "actref                 0\n"
            "sectoref               0\n"
            "subdiv                 0\n"
            "zipcodes               0\n"
            "nextid                 1\n"
            "----------  ------------\n"
            "all                    4\n");
}

TEST_F(CopyTest, ValuesAreCopiedExactly) {
  Execute(
      "INSERT INTO provider (pin, note, createdate, provid, sector, city) VALUES "
      "('P1  ', '  two ', '1899-12-30', 9223372036854775807, 10, ''), "
      "(' P2', NULL, '0100-01-01', -9223372036854775807, 10.25, '   '), "
      "(NULL, 'O''Neil \\ \\N \\. \\t', '9999-12-31', 0, -31, 'Zürich 🩹'), "
      "('', 'a\tb\nc\rd\\', NULL, NULL, NULL, '\\N'), "
      "(NULL, NULL, NULL, NULL, NULL, NULL), (NULL, NULL, NULL, NULL, NULL, NULL);"
      "INSERT INTO dosesadm (pin, dose, sector, g1) VALUES ('P1', 0.1, 1, 2147483648), "
      "('P1', 9007199254740993, 2, NULL), ('P1', -1.5, 1e3, -1), ('P1', 1e22, 0.000125, 0);"
      "INSERT INTO actref (status, action) VALUES ('a', 5.0), ('b', 123456789.123456);"
      "INSERT INTO neworder (cost) VALUES (0.1), (0.30000000000000004), (12), (-2.5), "
      "(1.7976931348623157e308), (5e-324), (0), (NULL), (9007199254740993), (1e22), "
      "(2.2250738585072014e-308), (0.3333333333333333);"
      "INSERT INTO pvaccref (vaccine, locactiv) VALUES ('A', (1 = 1)), ('B', (1 = 0)), "
      "('C', NULL)");
  EXPECT_EQ(Copy(Source(), ToFile("there.db")).exitCode, 0);
  ExpectSameTables(Source(), ToFile("there.db"));
  const std::unique_ptr<TestDatabase> again = MakeTestDatabase();
  EXPECT_EQ(Copy(ToFile("there.db"), again->ConnectionString()).exitCode, 0);
  ExpectSameTables(Source(), again->ConnectionString());

  // Not only by the component's own eyes.
  EXPECT_EQ(
      QueryFile(Path("there.db"),
                "SELECT quote(pin), quote(note), quote(createdate), quote(provid), "
                "quote(sector), quote(city) FROM provider ORDER BY rowid"),
      (Rows{{"'P1  '", "'  two '", "'1899-12-30'", "9223372036854775807", "10", "''"},
            {"' P2'", "NULL", "'0100-01-01'", "-9223372036854775807", "10.25", "'   '"},
            {"NULL", "'O''Neil \\ \\N \\. \\t'", "'9999-12-31'", "0", "-31", "'Zürich 🩹'"},
            {"''", "'a\tb\nc\rd\\'", "NULL", "NULL", "NULL", "'\\N'"},
            {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL"},
            {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}}));
  EXPECT_EQ(again->Query("SELECT pin, note, createdate, provid, city FROM provider WHERE "
                         "provid <> 0 ORDER BY provid"),
            (Rows{{" P2", "<null>", "0100-01-01", "-9223372036854775807", "   "},
                  {"P1  ", "  two ", "1899-12-30", "9223372036854775807", ""}}));
  EXPECT_EQ(again->Query("SELECT vaccine, locactiv FROM pvaccref ORDER BY vaccine"),
            (Rows{{"A", "1"}, {"B", "0"}, {"C", "<null>"}}));
}

TEST_F(CopyTest, ManyAndLongRowsAreCopied) {
  std::string sql = "INSERT INTO stock (pin, lot, tracking, doses) VALUES ";
  for (int i = 0; i < 3000; ++i) {
    sql += (i == 0 ? "('P" : ", ('P") + std::to_string(i % 7) + "', 'L" + std::to_string(i) +
           "', '" + std::string(static_cast<std::size_t>(i % 200), 'x') + "', " +
           std::to_string(i) + ")";
  }
  Execute(sql);
  Execute("INSERT INTO provider (note) VALUES ('" + std::string(300000, 'y') + "')");
  EXPECT_EQ(Copy(Source(), ToFile("there.db")).exitCode, 0);
  ExpectSameTables(Source(), ToFile("there.db"));
  const std::unique_ptr<TestDatabase> again = MakeTestDatabase();
  EXPECT_EQ(Copy(ToFile("there.db"), again->ConnectionString()).exitCode, 0);
  ExpectSameTables(Source(), again->ConnectionString());
}

TEST_F(CopyTest, ANullStaysOneWhereTheColumnHasADefault) {
  Execute("INSERT INTO stock (pin, doses) VALUES ('P1', NULL)");
  EXPECT_EQ(Copy(Source(), MakeFile("target.db")).exitCode, 0);
  EXPECT_EQ(QueryFile(Path("target.db"), "SELECT pin, doses FROM stock"), (Rows{{"P1", "<null>"}}));
}

TEST_F(CopyTest, TheTargetsTablesAreMadeWithTheirIndexes) {
  ASSERT_EQ(Copy(Source(), ToFile("target.db")).exitCode, 0);
  MakeFile("usual.db");
  const std::string made = "SELECT type, name, sql FROM sqlite_master ORDER BY type, name";
  EXPECT_EQ(QueryFile(Path("target.db"), made), QueryFile(Path("usual.db"), made));
}

TEST_F(CopyTest, MissingTablesOfTheTargetAreMade) {
  const std::string target = MakeFile("target.db", "DROP TABLE stock; DROP TABLE provider");
  Execute("INSERT INTO stock (pin) VALUES ('P1')");
  EXPECT_EQ(Copy(Source(), target).exitCode, 0);
  ExpectSameTables(Source(), target);
}

TEST_F(CopyTest, TheSourceStaysAsItIs) {
  Execute("INSERT INTO funding (fundcode) VALUES ('1')");
  ASSERT_EQ(Copy(Source(), ToFile("target.db")).exitCode, 0);
  EXPECT_EQ(Described(Source(), "funding"), (Rows{{"fundcode text 1"}}));
  EXPECT_EQ(Described(Source(), "provider"), Rows());
}

TEST_F(CopyTest, ASnapshotSeesOneMomentAndHoldsNobodyUp) {
  Connection reader;
  reader.Open(Source());
  ConnectionAccess::BeginSnapshot(reader);
  const auto count = [&](const std::string& table) {
    return std::get<std::int64_t>(
        reader.Execute("SELECT count(*) FROM " + table)->Fields().Item(0).Value());
  };
  EXPECT_EQ(count("funding"), 0);
  // Nobody waits for the reader.
  Execute("INSERT INTO funding (fundcode) VALUES ('1'); INSERT INTO subdiv (subdiv) VALUES ('X')");
  EXPECT_EQ(count("funding"), 0);
  EXPECT_EQ(count("subdiv"), 0);
  EXPECT_TRUE(reader.InTransaction());
  EXPECT_EQ(Refusal([&] { ConnectionAccess::BeginSnapshot(reader); }).number(),
            Numbered(EngineError::kFailed));
  reader.RollbackTrans();
  EXPECT_EQ(count("subdiv"), 1);
}

// --- What is refused --------------------------------------------------------

TEST_F(CopyTest, ATargetThatHoldsARowIsRefused) {
  Execute("INSERT INTO funding (fundcode) VALUES ('1')");
  for (const std::string& table : kTables) {
    const std::string name = "target-" + table + ".db";
    const std::string target = MakeFile(name, "INSERT INTO " + table + " DEFAULT VALUES");
    ExpectRefused(Copy(Source(), target),
                  "the target is not empty: its table " + table + " holds rows");
    for (const std::string& other : kTables) {
      EXPECT_EQ(QueryFile(Path(name), "SELECT count(*) FROM " + other)[0][0],
                other == table ? "1" : "0");
    }
  }
}

TEST_F(CopyTest, ATargetOfTheSameEngineThatHoldsARowIsRefused) {
  const std::unique_ptr<TestDatabase> target = MakeTestDatabase();
  target->Execute("INSERT INTO nextid (inextid) VALUES (7)");
  ExpectRefused(Copy(Source(), target->ConnectionString()),
                "the target is not empty: its table nextid holds rows");
  EXPECT_EQ(target->Query("SELECT inextid FROM nextid"), (Rows{{"7"}}));
}

TEST_F(CopyTest, ASecondRunIsRefused) {
  Execute("INSERT INTO funding (fundcode) VALUES ('1')");
  ASSERT_EQ(Copy(Source(), ToFile("target.db")).exitCode, 0);
  ExpectRefused(Copy(Source(), ToFile("target.db")),
                "the target is not empty: its table funding holds rows");
  EXPECT_EQ(Described(ToFile("target.db"), "funding").size(), 1U);
}

TEST_F(CopyTest, OneDatabaseIsNotCopiedIntoItself) {
  ExpectRefused(Copy(Source(), Source()), "source and target are the same database");
  MakeFile("one.db");
  std::filesystem::create_symlink(Path("one.db"), Path("other.db"));
  ExpectRefused(Copy(ToFile("one.db"), ToFile("other.db")),
                "source and target are the same database");
  ExpectRefused(Copy("Provider=SQLite;Data Source=one.db", ToFile("one.db")),
                "source and target are the same database");
}

TEST_F(CopyTest, ASourceThatIsNoneOfOursIsRefusedAndNoTargetIsMade) {
  QueryFile(Path("strange.db"), "CREATE TABLE accounts (name TEXT)");
  ExpectRefused(Copy(ToFile("strange.db"), ToFile("target.db")),
                "the source has no table provider");
  EXPECT_FALSE(std::filesystem::exists(Path("target.db")));
}

TEST_F(CopyTest, ASourceWithoutOneOfTheTablesIsRefused) {
  Execute("INSERT INTO funding (fundcode) VALUES ('1'); DROP TABLE nextid");
  ExpectRefused(Copy(Source(), ToFile("target.db")), "the source has no table nextid");
  EXPECT_FALSE(std::filesystem::exists(Path("target.db")));
}

TEST_F(CopyTest, AColumnThatWouldBeLostIsRefused) {
  Execute("ALTER TABLE stock ADD COLUMN colour text");
  ExpectRefused(Copy(Source(), ToFile("target.db")),
                "the source's table stock has an unknown column colour");
  EXPECT_FALSE(std::filesystem::exists(Path("target.db")));
}

TEST_F(CopyTest, AColumnThatIsMissingIsRefused) {
  Execute("ALTER TABLE stock DROP COLUMN tracking");
  ExpectRefused(Copy(Source(), ToFile("target.db")),
                "the source's table stock has no column tracking");
  const std::string target = MakeFile("less.db", "ALTER TABLE provider DROP COLUMN cat4");
  const std::unique_ptr<TestDatabase> whole = MakeTestDatabase();
  ExpectRefused(Copy(whole->ConnectionString(), target),
                "the target's table provider has no column cat4");
}

TEST_F(CopyTest, ADatabaseThatCannotBeReachedIsFour) {
  for (const std::string nowhere :
       {"Provider=SQLite;Data Source=no/such/folder/x.db", "Provider=NoSuch;Password=open sesame",
        "Provider=PostgreSQL;Host=/no/such/folder;Database=x;User ID=y;Password=open sesame",
        "Provider=PostgreSQL;URI=postgresql://y:open+sesame@127.0.0.1:1/x", "nonsense"}) {
    for (const Outcome& outcome : {Copy(nowhere, ToFile("target.db")), Copy(Source(), nowhere)}) {
      EXPECT_EQ(outcome.exitCode, 4) << nowhere;
      EXPECT_EQ(outcome.out, "");
      EXPECT_TRUE(Has(outcome.err, "lotrix copy: ")) << outcome.err;
      EXPECT_FALSE(Has(outcome.err, "sesame")) << outcome.err;
    }
  }
  const Outcome absent = Copy(ToFile("absent.db"), ToFile("target.db"));
  EXPECT_EQ(absent.exitCode, 4);
  EXPECT_TRUE(Has(absent.err, "lotrix copy: source: ")) << absent.err;
  EXPECT_FALSE(std::filesystem::exists(Path("absent.db")));
  EXPECT_FALSE(std::filesystem::exists(Path("target.db")));
}

TEST_F(CopyTest, WrongUsageIsTwoAndShowsNoPassword) {
  const std::string secret = "Provider=PostgreSQL;Host=H;Password=open sesame";
  const std::vector<Texts> wrong = {{"copy"},
                                    {"copy", "--from", secret},
                                    {"copy", "--to", secret},
                                    {"copy", "--from", secret, "--to"},
                                    {"copy", "--from", "a", "--to", "b", secret},
                                    {"copy", "--from", "a", "--to", "b", "--too=" + secret},
                                    {secret, "copy", "--from", "a", "--to", "b"}};
  for (const Texts& arguments : wrong) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err, "");
    EXPECT_FALSE(Has(outcome.err, "sesame")) << outcome.err;
  }
}

// --- When a table fails -----------------------------------------------------

TEST_F(CopyTest, AFailingTableLeavesThoseBeforeItAndNothingOfItself) {
  Execute(
      "INSERT INTO provider (pin) VALUES ('P1'), ('P2');"
      "INSERT INTO stock (doses) VALUES (1), (2), (3);"
      "INSERT INTO funding (fundcode) VALUES ('1')");
  const std::string target =
      MakeFile("target.db",
               "CREATE TRIGGER closed BEFORE INSERT ON stock WHEN new.doses = 2 "
               "BEGIN SELECT RAISE(ABORT, 'closed'); END");
  const Outcome outcome = Copy(Source(), target);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(Has(outcome.err, "lotrix copy: table stock: ")) << outcome.err;
  EXPECT_TRUE(Has(outcome.err, "80040E2F")) << outcome.err;
  EXPECT_TRUE(
      Has(outcome.err,
          "lotrix copy: the target keeps provider (2 rows); empty it before the next run\n"))
      << outcome.err;
  EXPECT_EQ(QueryFile(Path("target.db"),
                      "SELECT (SELECT count(*) FROM provider), (SELECT count(*) FROM stock), "
                      "(SELECT count(*) FROM funding)"),
            (Rows{{"2", "0", "0"}}));
  ExpectRefused(Copy(Source(), target), "the target is not empty: its table provider holds rows");
  // How to go on.
  QueryFile(Path("target.db"), "DROP TRIGGER closed; DELETE FROM provider");
  EXPECT_EQ(Copy(Source(), target).exitCode, 0);
  ExpectSameTables(Source(), target);
}

TEST_F(CopyTest, ARowThatIsNotTheSameOnTheOtherSideIsFound) {
  Execute(
      "INSERT INTO provider (pin, city) VALUES ('P1', 'A'), ('P2', 'B'), ('P3', 'C');"
      "INSERT INTO funding (fundcode) VALUES ('1')");
  const std::string target =
      MakeFile("target.db",
               "CREATE TRIGGER changed AFTER INSERT ON provider WHEN new.pin = 'P2' "
               "BEGIN UPDATE provider SET city = 'B ' WHERE pin = 'P2'; END");
  const Outcome outcome = Copy(Source(), target);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "lotrix copy: the checksums of the table provider differ\n"
            "lotrix copy: the target keeps provider (3 rows); empty it before the next run\n");
  EXPECT_EQ(QueryFile(Path("target.db"), "SELECT count(*) FROM funding"), (Rows{{"0"}}));
}

TEST_F(CopyTest, ARowThatIsMissingOnTheOtherSideIsFound) {
  Execute("INSERT INTO provider (pin) VALUES ('P1'), ('P2'), ('P3')");
  const std::string target =
      MakeFile("target.db",
               "CREATE TRIGGER lost BEFORE INSERT ON provider WHEN new.pin = 'P2' "
               "BEGIN SELECT RAISE(IGNORE); END");
  const Outcome outcome = Copy(Source(), target);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(Has(outcome.err,
                  "lotrix copy: the table provider has 3 rows in the source and 2 in the target\n"))
      << outcome.err;
}

TEST_F(CopyTest, AStrictTargetRefusesWhatBreaksIt) {
  Execute("INSERT INTO enroll (pin) VALUES ('P1'), ('P1 ')");
  const std::string target = MakeFile("target.db");
  Connection strict;
  strict.Open(target);
  strict.CreateUniqueIndexes();
  strict.Close();
  const Outcome outcome = Copy(Source(), target);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(Has(outcome.err, "lotrix copy: table enroll: ")) << outcome.err;
  EXPECT_EQ(Described(target, "enroll"), Rows());
}

// --- Progress ---------------------------------------------------------------

TEST_F(CopyTest, ATerminalShowsABarAndItsLineIsWiped) {
  Execute("INSERT INTO funding (fundcode) VALUES ('1')");
  const Outcome outcome =
      Run({"copy", "--from", Source(), "--to", ToFile("target.db")}, StandardError::kTerminal);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.err, "\rfunding            [..............................]   0%"))
      << outcome.err;
  EXPECT_TRUE(Has(outcome.err, "\rchecking funding   [")) << outcome.err;
  EXPECT_EQ(outcome.err.back(), '\r');
  EXPECT_FALSE(Has(outcome.err, "\n"));
  EXPECT_TRUE(Has(outcome.out, "all                    1\n"));
}

// --- Between engines --------------------------------------------------------

class SqliteCopyTest : public CopyTest {};
class PostgresqlCopyTest : public CopyTest {};

TEST_F(SqliteCopyTest, WhatOnlySqliteHoldsIsCopiedBetweenItsFiles) {
  MakeFile("source.db",
           "INSERT INTO provider (pin, note, provid) VALUES "
           "(CAST(x'41004200' AS TEXT), CAST(x'FF41' AS TEXT), 'no number'), "
           "('P2', CAST(x'00' AS TEXT), 5.5);"
           "INSERT INTO neworder (cost, orddose) VALUES ('much', 1e300), (9e999, -9e999)");
  EXPECT_EQ(Copy(ToFile("source.db"), ToFile("target.db")).exitCode, 0);
  for (const std::string query :
       {"SELECT hex(pin), hex(note), quote(provid), typeof(provid) FROM provider",
        "SELECT quote(cost), quote(orddose), typeof(orddose) FROM neworder"}) {
    const Rows rows = QueryFile(Path("source.db"), query);
    EXPECT_EQ(rows.size(), 2U);
    EXPECT_EQ(QueryFile(Path("target.db"), query), rows);
  }
}

TEST_F(SqliteCopyTest, ADateThatIsNoneIsRefused) {
  MakeFile("source.db", "INSERT INTO stock (datein) VALUES ('2004-02-30')");
  const Outcome outcome = Copy(ToFile("source.db"), ToFile("target.db"));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(Has(outcome.err, "lotrix copy: table stock: ")) << outcome.err;
  EXPECT_TRUE(Has(outcome.err, "80040E07")) << outcome.err;
  EXPECT_EQ(QueryFile(Path("target.db"), "SELECT count(*) FROM stock"), (Rows{{"0"}}));
}

TEST_F(PostgresqlCopyTest, WhatPostgresqlCannotHoldIsRefused) {
  struct Case {
    std::string table;
    std::string sql;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"provider", "INSERT INTO provider (note) VALUES ('x'), (CAST(x'410042' AS TEXT))",
       "The column note holds a text with a U+0000, which cannot be stored here."},
      {"provider", "INSERT INTO provider (note) VALUES (CAST(x'FF41' AS TEXT))", "invalid byte"},
      {"provider", "INSERT INTO provider (provid) VALUES (5.5)", "5.5"},
      {"provider", "INSERT INTO provider (provid) VALUES ('no number')", "no number"},
      {"neworder", "INSERT INTO neworder (cost) VALUES ('much')", "much"}};
  int number = 0;
  for (const auto& [table, sql, words] : cases) {
    const std::string source = MakeFile("source" + std::to_string(++number) + ".db", sql);
    const std::unique_ptr<TestDatabase> target = MakeTestDatabase();
    const Outcome outcome = Copy(source, target->ConnectionString());
    EXPECT_EQ(outcome.exitCode, 1) << sql;
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(Has(outcome.err, "lotrix copy: table " + table + ": ")) << outcome.err;
    EXPECT_TRUE(Has(outcome.err, "80040E07")) << outcome.err;
    EXPECT_TRUE(Has(outcome.err, words)) << outcome.err;
    EXPECT_EQ(target->Query("SELECT count(*) FROM " + table), (Rows{{"0"}}));
  }
}

TEST_F(PostgresqlCopyTest, WhatSqliteCannotHoldIsRefused) {
  struct Case {
    std::string table;
    std::string sql;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"neworder", "INSERT INTO neworder (cost) VALUES (1), ('NaN')",
       "The column cost holds a value that is no number, which cannot be stored here."},
      {"neworder", "INSERT INTO neworder (cost) VALUES ('-0')",
       "The column cost holds a negative zero, which cannot be stored here."},
      {"actref", "INSERT INTO actref (action) VALUES ('NaN')",
       "The column action holds a value that is no number, which cannot be stored here."},
      {"stock", "INSERT INTO stock (datein) VALUES ('infinity')", "80040E07"},
      {"stock", "INSERT INTO stock (datein) VALUES ('0099-12-31')", "80040E07"}};
  int number = 0;
  for (const auto& [table, sql, words] : cases) {
    const std::unique_ptr<TestDatabase> source = MakeTestDatabase();
    source->Execute(sql);
    const std::string name = "target" + std::to_string(++number) + ".db";
    const Outcome outcome = Copy(source->ConnectionString(), ToFile(name));
    EXPECT_EQ(outcome.exitCode, 1) << sql;
    EXPECT_TRUE(Has(outcome.err, "lotrix copy: table " + table + ": ")) << outcome.err;
    EXPECT_TRUE(Has(outcome.err, "80040E07")) << outcome.err;
    EXPECT_TRUE(Has(outcome.err, words)) << outcome.err;
    EXPECT_EQ(QueryFile(Path(name), "SELECT count(*) FROM " + table), (Rows{{"0"}}));
  }
}

TEST_F(PostgresqlCopyTest, WhatOnlyPostgresqlHoldsIsCopiedBetweenItsDatabases) {
  Execute("INSERT INTO neworder (cost) VALUES ('NaN'), ('-0'), ('Infinity'), ('-Infinity')");
  const std::unique_ptr<TestDatabase> target = MakeTestDatabase();
  EXPECT_EQ(Copy(Source(), target->ConnectionString()).exitCode, 0);
  EXPECT_EQ(target->Query("SELECT cost::text FROM neworder ORDER BY neworder.cost"),
            (Rows{{"-Infinity"}, {"-0"}, {"Infinity"}, {"NaN"}}));
}

TEST_F(PostgresqlCopyTest, OneDatabaseIsKnownByWhateverNameItIsReached) {
  ExpectRefused(Copy(Source(), Source() + ";application_name=other"),
                "source and target are the same database");
}

TEST_F(PostgresqlCopyTest, AFailureAtTheEndLeavesNothingOfTheTable) {
  MakeFile("source.db", "INSERT INTO provider (pin) VALUES ('P1'), ('P2')");
  const std::unique_ptr<TestDatabase> target = MakeTestDatabase();
  target->Execute(
      "ALTER TABLE provider ADD CONSTRAINT once UNIQUE (userid) DEFERRABLE INITIALLY "
      "DEFERRED; ALTER TABLE provider ALTER userid SET DEFAULT 'x'");
  QueryFile(Path("source.db"), "UPDATE provider SET userid = 'same'");
  const Outcome outcome = Copy(ToFile("source.db"), target->ConnectionString());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(Has(outcome.err, "lotrix copy: table provider: ")) << outcome.err;
  EXPECT_TRUE(Has(outcome.err, "80040E2F")) << outcome.err;
  EXPECT_EQ(target->Query("SELECT count(*) FROM provider"), (Rows{{"0"}}));
}

// --- The checksum -----------------------------------------------------------

using Values = std::vector<ValueView>;

Fingerprint Of(const std::vector<Values>& rows) {
  Fingerprint fingerprint;
  for (const Values& row : rows) fingerprint.Add(row);
  return fingerprint;
}

TEST(FingerprintTest, TheOrderOfRowsDoesNotCount) {
  const Values a{std::string_view("a"), std::int64_t{1}};
  const Values b{std::string_view("b"), std::int64_t{2}};
  const Values c{std::string_view("c"), Null{}};
  EXPECT_EQ(Of({a, b, c}), Of({c, a, b}));
  EXPECT_EQ(Of({a, b, c}).rows(), 3U);
  EXPECT_EQ(Of({}).rows(), 0U);
}

TEST(FingerprintTest, EveryDifferenceCounts) {
  using std::string_view_literals::operator""sv;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // One column each, and no two alike.
  const std::vector<ValueView> values = {Null{},
                                         true,
                                         false,
                                         std::int64_t{0},
                                         std::int64_t{1},
                                         std::int64_t{-1},
                                         std::int64_t{9007199254740993},
                                         9007199254740992.0,
                                         std::numeric_limits<std::int64_t>::max(),
                                         9223372036854775808.0,
                                         -0.0,
                                         0.1,
                                         0.1 + 0.2,
                                         0.3,
                                         kInfinity,
                                         -kInfinity,
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::denorm_min(),
                                         Date{2004, 1, 5},
                                         Date{2004, 5, 1},
                                         "2004-01-05"sv,
                                         ""sv,
                                         " "sv,
                                         "  "sv,
                                         "n"sv,
                                         "1"sv,
                                         "a"sv,
                                         "A"sv,
                                         "a "sv,
                                         "a\0"sv,
                                         "ä"sv};
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = 0; j < values.size(); ++j) {
      EXPECT_EQ(Of({{values[i]}}) == Of({{values[j]}}), i == j) << i << " " << j;
    }
  }
}

TEST(FingerprintTest, ANumberIsTheSameHoweverItIsStored) {
  EXPECT_EQ(Of({{std::int64_t{5}}}), Of({{5.0}}));
  EXPECT_EQ(Of({{std::int64_t{-4611686018427387904}}}), Of({{-4611686018427387904.0}}));
}

TEST(FingerprintTest, WhereAValueEndsCounts) {
  using std::string_view_literals::operator""sv;
  EXPECT_FALSE(Of({{"ab"sv, "c"sv}}) == Of({{"a"sv, "bc"sv}}));
  EXPECT_FALSE(Of({{"a"sv, Null{}}}) == Of({{Null{}, "a"sv}}));
  EXPECT_FALSE(Of({{"1:a"sv, ""sv}}) == Of({{"1"sv, ":a"sv}}));
  EXPECT_FALSE(Of({{std::int64_t{1}, std::int64_t{23}}}) ==
               Of({{std::int64_t{12}, std::int64_t{3}}}));
  EXPECT_FALSE(Of({{"a"sv}, {"b"sv}}) == Of({{"a"sv, "b"sv}}));
}

TEST(FingerprintTest, HowOftenARowIsThereCounts) {
  const Values a{std::string_view("a")};
  const Values b{std::string_view("b")};
  EXPECT_FALSE(Of({a, a, b}) == Of({a, b, b}));
  EXPECT_FALSE(Of({a, a}) == Of({b, b}));
  EXPECT_FALSE(Of({a, a}) == Of({a}));
  EXPECT_FALSE(Of({a, a}) == Of({}));
}

}  // namespace
}  // namespace lotrix::test
