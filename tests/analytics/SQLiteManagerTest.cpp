// The SQLite access layer on a database file of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "analytics/SQLiteManager.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

// Drives the shared SQLiteManager through real SQL and reads back result codes, row counts and the
// error text it holds after its last statement. Each test opens manager.db in SetUp and closes it
// in TearDown, so the manager outlives the test but the connection does not. Tests create their
// own tables and expect them empty, so the database file must not carry tables over from an
// earlier test.
class SQLiteManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(db->initDB(dataDir() + "manager.db"), SQLITE_OK); }
    void TearDown() override { db->closeDB(); }

    SQLiteManager* db = SQLiteManager::getInstance();
};

TEST_F(SQLiteManagerTest, CountsRowsAndGivesMinusOneForAFailedStatement) {
    EXPECT_EQ(db->createTable("CREATE TABLE t (a INTEGER)", "t"), SQLITE_OK);
    EXPECT_EQ(db->getDataCount("SELECT * FROM t"), 0);
    EXPECT_EQ(db->insertData("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);"), SQLITE_OK);
    EXPECT_EQ(db->getDataCount("SELECT * FROM t"), 2);
    // A failed count gives -1 because 0 already stands for an empty table. The error code is read
    // before another statement can replace it.
    EXPECT_EQ(db->getDataCount("SELECT * FROM missing"), -1);
    EXPECT_EQ(db->getErrorCode(), SQLITE_ERROR);
}

TEST_F(SQLiteManagerTest, TellsTablesAndColumnsApart) {
    EXPECT_FALSE(db->tableIsExist("level_action"));
    EXPECT_FALSE(db->tableColumnIsExist("level_action", "level_type"));
    db->createTable("CREATE TABLE level_action (start_time INTEGER, level_id TEXT)", "level_action");
    EXPECT_TRUE(db->tableIsExist("level_action"));
    EXPECT_TRUE(db->tableColumnIsExist("level_action", "level_id"));
    EXPECT_FALSE(db->tableColumnIsExist("level_action", "level_type"));
    EXPECT_EQ(db->alterTableName("level_action", "renamed"), SQLITE_OK);
    EXPECT_FALSE(db->tableIsExist("level_action"));
    EXPECT_TRUE(db->tableIsExist("renamed"));
}

// Each failed statement used to leave its message allocated when the next one ran; under the address sanitizer
// a leak here fails the run.
TEST_F(SQLiteManagerTest, KeepsOnlyTheMessageOfTheLastStatement) {
    EXPECT_EQ(db->getErrorMsg(), "");
    EXPECT_NE(db->insertData("INSERT INTO nowhere VALUES (1)"), SQLITE_OK);
    EXPECT_NE(db->getErrorMsg().find("nowhere"), std::string::npos);
    EXPECT_NE(db->deleteData("DELETE FROM elsewhere"), SQLITE_OK);
    EXPECT_NE(db->getErrorMsg().find("elsewhere"), std::string::npos);
    // A success clears the text as well, so an old message cannot be taken for a new failure.
    EXPECT_EQ(db->createTable("CREATE TABLE t (a INTEGER)", "t"), SQLITE_OK);
    EXPECT_EQ(db->getErrorMsg(), "");
}

TEST_F(SQLiteManagerTest, AStatementOnAClosedManagerFailsWithoutACrash) {
    // TearDown closes the manager again after this, so a second close has to be harmless.
    db->closeDB();
    EXPECT_EQ(db->insertData("CREATE TABLE t (a INTEGER)"), SQLITE_MISUSE);
    EXPECT_EQ(db->getDataCount("SELECT 1"), -1);
    EXPECT_FALSE(db->tableIsExist("t"));
}

TEST_F(SQLiteManagerTest, ReadsRowsThroughTheCallersCallback) {
    db->createTable("CREATE TABLE t (a INTEGER, b TEXT)", "t");
    db->insertData("INSERT INTO t VALUES (7, '3_12')");
    std::string seen;
    EXPECT_EQ(db->getDataInfo(
                  "SELECT * FROM t",
                  [](void* context, int columns, char** values, char**) {
                      // SQLite hands a NULL column over as a null pointer, which cannot be added
                      // to a string, so the row holds no NULL.
                      for (int i = 0; i < columns; ++i)
                          *static_cast<std::string*>(context) += values[i] + std::string("|");
                      // Any other value would stop the query and turn the result into
                      // SQLITE_ABORT.
                      return 0;
                  },
                  &seen),
              SQLITE_OK);
    EXPECT_EQ(seen, "7|3_12|");
}

}  // namespace
}  // namespace tembril::test
