// Against a two-shard ClickHouse cluster (the one the test run started as a CTest fixture, whose
// folder is in QUELO_TEST_CLICKHOUSE_DIR, or else one the suite starts and stops itself), and
// against a fake HTTP server for answers a real server gives only by chance.
#include "data/sources/clickhouse_source.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "apps/report_cli_fixture.h"
#include "data/recordset/recordset.h"
#include "fakes/sqlite_file.h"
#include "fakes/test_server.h"

namespace quelo {
namespace {

using namespace ado;
using testing::ProcessResult;
using testing::runProcess;

bool haveServer() {
  return runProcess(
             {"bash", "-c", "command -v clickhouse-server || test -x /usr/sbin/clickhouse-server"})
             .exitCode == 0;
}

// Runs statements on a shard as the administrator (not read-only); false when one fails.
bool run(const std::string& url, const std::string& sql) {
  return runProcess({"curl", "-sSf", url + "/?allow_experimental_low_cardinality_type=1",
                     "--data-binary", sql})
             .exitCode == 0;
}
// A look that the server does not answer within ten seconds gives nothing, so that no wait on it
// outlasts the wait it is part of.
std::string answer(const std::string& url, const std::string& sql) {
  return runProcess({"curl", "-sS", "--max-time", "10", url + "/", "--data-binary", sql}).out;
}

// An HTTP server that answers every request with `answer`, byte for byte, then closes.
class FakeServer {
 public:
  explicit FakeServer(std::string answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 4);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void serve() {
    for (int client; (client = ::accept(listener_, nullptr, nullptr)) >= 0; ::close(client)) {
      std::string request;
      char buffer[4096];
      for (ssize_t n; !request.ends_with("\nFORMAT TabSeparatedWithNamesAndTypes") &&
                      (n = ::read(client, buffer, sizeof buffer)) > 0;)
        request.append(buffer, static_cast<size_t>(n));
      (void)!::write(client, answer_.data(), answer_.size());
    }
  }
  std::string answer_;
  int listener_ = -1, port_ = 0;
  std::thread thread_;
};

class Clickhouse : public testing::ReportCli {
 protected:
  static void SetUpTestSuite() {
    if (!haveServer()) return;
    cluster_ = std::make_unique<testing::TestServer>("QUELO_TEST_CLICKHOUSE_DIR",
                                                     "clickhouse_server.sh", "urls");
    if (cluster_->kept.size() != 2) return;
    // The same rows on both sides: half on each shard, all in the SQLite file.
    const std::string columns =
        "(id Int32, small Int16, big Int64, r Float64, f Float32, dec Decimal(18, 3), d Date, dt "
        "DateTime, "
        "s Nullable(String), lc LowCardinality(String), e Enum8('one' = 1, 'two' = 2), fs "
        "FixedString(3))";
    const std::string rows[2] = {
        "(1, -32768, -9223372036854775807, 0.1, 0.1, 1.5, '2024-02-29', '2024-02-29 13:05:00', "
        "'Grüße ✓', 'a', 'one', 'abc'),"
        "(2, 7, 9007199254740993, -2.5e-300, 3.25, -0.001, '1970-01-02', '1999-12-31 23:59:59', "
        "NULL, 'b', 'two', 'x'),"
        "(3, 0, 0, 1e300, 0, 0, '2100-01-01', '2000-01-01 00:00:00', '<b>&amp;</b> \\'q\\' \"d\"', "
        "'a', 'one', 'xyz')",
        "(4, 1, 1, 2, 2, 2, '2024-01-01', '2024-01-01 00:00:01', 'tab\\there\\nline \\\\ back', "
        "'b', 'two', 'é'),"
        "(5, 2, 2, 3, 3, 3, '2024-01-02', '2024-01-02 00:00:02', '', 'c', 'one', 'q'),"
        "(6, 3, 3, 4, 4, 4, '2024-01-03', '2024-01-03 00:00:03', 'bytes \\xFF\\xFE', 'c', 'two', "
        "'w')"};
    dropTables();
    ready_ = true;
    for (int shard : {0, 1})
      ready_ = ready_ &&
               run(urls(shard), "CREATE TABLE t " + columns + " ENGINE = MergeTree ORDER BY id") &&
               run(urls(shard), "INSERT INTO t VALUES " + rows[shard]);
    ready_ = ready_ &&
             run(url(), "CREATE TABLE d AS t ENGINE = Distributed(two_shards, default, t, id)");
  }
  static void TearDownTestSuite() {
    if (cluster_ && cluster_->kept.size() == 2) dropTables();
    cluster_.reset();
  }
  static void dropTables() {
    run(url(), "DROP TABLE IF EXISTS d");
    for (int shard : {0, 1}) run(urls(shard), "DROP TABLE IF EXISTS t");
  }
  void SetUp() override {
    if (!haveServer()) GTEST_SKIP() << "no clickhouse-server (package clickhouse-server)";
    ASSERT_TRUE(ready_)
        << "no ClickHouse cluster could be started (see tests/support/clickhouse_server.sh)";
  }

  static std::string urls(int shard) { return cluster_->kept[shard]; }
  static std::string url() { return urls(0); }
  ProcessResult reportOn(const std::string& url, const std::string& sql,
                         std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--clickhouse", url,         "--query", sql,
                                     "--app-path",   dir / "app", "--quiet"};
    args.insert(args.end(), more.begin(), more.end());
    return report(args);
  }
  // Exit 2 with one line on stderr holding `words`, and no page.
  void expectFailure(const ProcessResult& r, const std::string& words) {
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(testing::linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    EXPECT_FALSE(exists(dir / "app/Reports")) << words;
  }

  static inline std::unique_ptr<testing::TestServer> cluster_;
  static inline bool ready_ = false;
};

// Every mapped type, Nulls, non-ASCII text, markup and escapes, half of the rows from each
// shard: the pages are those of the same rows in SQLite, to the byte.
TEST_F(Clickhouse, PagesOverBothShardsAreThoseOfTheSameRowsInSqlite) {
  const std::string db = dir / "same.db";
  const std::string setup =
      "CREATE TABLE t (id INTEGER, small INTEGER, big BIGINT, r REAL, f REAL, dec NUMERIC, d DATE, "
      "dt DATETIME, s TEXT, "
      "lc TEXT, e TEXT, fs CHAR(3));"
      "INSERT INTO t VALUES (1, -32768, -9223372036854775807, 0.1, 0.1, 1.5, '2024-02-29', "
      "'2024-02-29 13:05:00', 'Grüße ✓', 'a', 'one', 'abc'),"
      "(2, 7, 9007199254740993, -2.5e-300, 3.25, -0.001, '1970-01-02', '1999-12-31 23:59:59', "
      "NULL, 'b', 'two', 'x' || char(0) || char(0)),"
      "(3, 0, 0, 1e300, 0, 0, '2100-01-01', '2000-01-01 00:00:00', '<b>&amp;</b> ''q'' \"d\"', "
      "'a', 'one', 'xyz'),"
      "(4, 1, 1, 2, 2, 2, '2024-01-01', '2024-01-01 00:00:01', 'tab' || char(9) || 'here' || "
      "char(10) || 'line \\ back', 'b', 'two', 'é' || char(0)),"
      "(5, 2, 2, 3, 3, 3, '2024-01-02', '2024-01-02 00:00:02', '', 'c', 'one', 'q' || char(0) || "
      "char(0)),"
      "(6, 3, 3, 4, 4, 4, '2024-01-03', '2024-01-03 00:00:03', CAST(X'627974657320FFFE' AS TEXT), "
      "'c', 'two', 'w' || char(0) || char(0));";
  testing::sqlExec(db, setup);
  const std::string columns = "SELECT id, small, big, r, f, dec, d, dt, s, lc, e, fs FROM ";
  expectSamePages({{"--sqlite", db, "--query", columns + "t ORDER BY id"},
                   {"--clickhouse", url(), "--query", columns + "d ORDER BY id"}},
                  3);
}

// The type table, with values a page cannot tell apart (kinds, exact digits, escapes).
TEST_F(Clickhouse, TypesAndEscapesReadExactly) {
  struct Case {
    std::string expression;
    int32_t type;
    Variant value;
  } const cases[] = {
      {"toUInt8(255)", adSmallInt, Variant(int16_t{255})},
      {"toUInt16(65535)", adInteger, Variant(int32_t{65535})},
      {"toUInt32(4294967295)", adBigInt, Variant(int64_t{4294967295})},
      {"toUInt64(18446744073709551615)", adNumeric, Variant("18446744073709551615")},
      {"toUInt64(12345)", adNumeric, Variant(12345.0)},
      {"CAST('12345678901234567.891' AS Decimal(38, 3))", adNumeric,
       Variant("12345678901234567.891")},
      {"toFloat32(0.1)", adSingle, Variant(0.1)},
      {"toFloat64(1) / 0", adDouble, Variant(INFINITY)},
      {"toNullable(toInt32(5))", adInteger, Variant(int32_t{5})},
      {"CAST(NULL AS Nullable(Int32))", adInteger, Variant::null()},
      {"toLowCardinality('x')", adLongVarWChar, Variant("x")},
      {"toUUID('61f0c404-5cb3-11e7-907b-a6006ad3dba0')", adGUID,
       Variant("61f0c404-5cb3-11e7-907b-a6006ad3dba0")},
      {"toDateTime('2024-01-01 00:00:00', 'Asia/Tokyo')", adDBTimeStamp, Variant(Date{45292.0})},
      {"toDate('0000-00-00')", adDBDate, Variant("0000-00-00")},
      {"'\\t\\n\\\\\\0\\'\\\\N'", adLongVarWChar, Variant(std::string("\t\n\\\0'\\N", 7))},
      {"'\\\\N'", adLongVarWChar, Variant("\\N")},
      {"[1, 2]", adLongVarWChar, Variant("[1,2]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    auto rs = Recordset::open(clickhouseQuery(url(), "SELECT " + c.expression + " AS v"),
                              adOpenForwardOnly);
    ASSERT_TRUE(rs.isOk()) << rs.error().message;
    EXPECT_EQ(rs.value()->fields()[0].type, c.type);
    EXPECT_EQ(rs.value()->value(0).value(), c.value);
  }
}

// Writes, a batch and setting changes are refused; the data stays as it was.
TEST_F(Clickhouse, WritingQueriesAreRefusedAndChangeNothing) {
  const std::string before = answer(url(), "SELECT count(), sum(id) FROM d");
  ASSERT_EQ(before, "6\t21\n");
  struct Case {
    std::string url, sql, words;
  } const cases[] = {
      {url(),
       "INSERT INTO t VALUES (7, 0, 0, 0, 0, 0, '2024-01-01', '2024-01-01 00:00:00', '', 'a', "
       "'one', 'a')",
       "INSERT is not a query"},
      {url(), "SELECT 1 /* /* */ ; DROP TABLE t */",
       "the query goes on after its ';': a report runs one statement (as ClickHouse 18 reads the "
       "text)"},
      {url(), "SELECT 1 SETTINGS readonly = 0", "Cannot execute SET query in readonly mode"},
      {url() + "/?readonly=0", "SELECT 1", "the URL's parameter 'readonly' is not taken"},
      {url() + "/?query=DROP%20TABLE%20t", "SELECT 1", "the URL's parameter 'query' is not taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    expectFailure(reportOn(c.url, c.sql), c.words);
  }
  EXPECT_EQ(answer(url(), "SELECT count(), sum(id) FROM d"), before);
}

// Each failure is exit 2 and one line in the words of what answered, and no page.
TEST_F(Clickhouse, FailuresExitTwoInTheServersWords) {
  const std::string host = url().substr(std::string("http://").size());
  FakeServer proxy(
      "HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
      "<html><head><title>502 Bad Gateway</title></head><body>proxy</body></html>");
  // One column, so that the exception's line would read as a row.
  FakeServer broken(
      "HTTP/1.1 200 OK\r\nContent-Type: text/tab-separated-values; "
      "charset=UTF-8\r\n\r\nn\nString\n1\n2\n"
      "Code: 241, e.displayText() = DB::Exception: Memory limit (for query) exceeded, e.what() = "
      "DB::Exception\n");
  FakeServer cut(
      "HTTP/1.1 200 OK\r\nContent-Type: text/tab-separated-values\r\nContent-Length: "
      "100\r\n\r\nn\nString\n1\n2\n");
  struct Case {
    std::string url, sql, words;
  } const cases[] = {
      {"http://127.0.0.1:1", "SELECT 1", "ClickHouse: cannot reach http://127.0.0.1:1: "},
      {"http://reader:wrong@" + host, "SELECT 1",
       "ClickHouse: Wrong password for user reader (code 193)"},
      {"http://nobody@" + host, "SELECT 1", "Unknown user nobody"},
      {url() + "/?database=none", "SELECT 1", "Database none doesn't exist"},
      {url(), "SELECT FROM WHERE", "ClickHouse: Syntax error: failed at position"},
      {url(),
       "SELECT toString(number) AS s FROM system.numbers WHERE throwIf(number = 300000) = 0 LIMIT "
       "400000",
       "ClickHouse: the query failed after 2621"},
      {proxy.url(), "SELECT 1",
       "answered HTTP 502 with an HTML page, not ClickHouse's rows: 502 Bad Gateway"},
      {broken.url(), "SELECT 1",
       "the query failed after 2 rows: Memory limit (for query) exceeded (code 241)"},
      {cut.url(), "SELECT 1", "the answer of " + cut.url() + " broke off after 2 rows"},
      {"ftp://" + host, "SELECT 1", "the URL must start with http:// or https://"},
      {url() + "/db", "SELECT 1", "the URL of a server has no path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.sql);
    expectFailure(reportOn(c.url, c.sql), c.words);
  }
  // The password never shows.
  EXPECT_EQ(reportOn("http://reader:wrong@127.0.0.1:1", "SELECT 1").err.find("wrong"),
            std::string::npos);
}

// The server dies in the middle of a report of ten million rows (five minutes of the server's
// sleeping, so that even a kill that waited its full minute comes mid-answer): exit 2, the earlier
// pages as they were.
TEST_F(Clickhouse, AServerKilledMidReportLeavesTheEarlierPages) {
  ProcessResult earlier =
      reportOn(url(), "SELECT id, s FROM d ORDER BY id", {"--file", "big", "--max-recs", "2"});
  ASSERT_EQ(earlier.exitCode, 0) << earlier.err;
  const auto pages = testing::linesOf(earlier.out);
  std::vector<std::string> kept;
  for (const std::string& page : pages)
    kept.push_back(dir.read("app/Reports/" + std::filesystem::path(page).filename().string()));
  testing::TestServer own(nullptr, "clickhouse_server.sh", "urls");
  ASSERT_EQ(own.kept.size(), 2u);
  // Killed once the answer has begun, whatever the load: the query has read three blocks of rows,
  // so the first ones are sent (a fixed delay could kill the server before it answered).
  std::thread killer([&own] {
    const std::string readRows =
        "SELECT max(read_rows) FROM system.processes WHERE query LIKE '%sleepEachRow%' AND query "
        "NOT "
        "LIKE '%system.processes%'";
    // A minute by the clock: under load each look (a curl process) may take a second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline &&
           std::atoll(answer(own.kept[0], readRows).c_str()) < 200000)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int killed = 0;
    for (const char* shard : {"/shard1/server.pid", "/shard2/server.pid"}) {
      std::ifstream pidFile(own.folder + shard);
      pid_t pid = 0;
      if (pidFile >> pid && pid > 0 && ::kill(pid, SIGKILL) == 0) ++killed;
    }
    EXPECT_EQ(killed, 2) << "the servers to kill were not found";
  });
  ProcessResult r =
      reportOn(own.kept[0],
               "SELECT number AS n, sleepEachRow(0.00003) AS z FROM system.numbers LIMIT 10000000",
               {"--file", "big", "--max-recs", "2", "--replace"});
  killer.join();
  own.stop();
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("ClickHouse: the answer of " + own.kept[0] + " broke off after "),
            std::string::npos)
      << r.err;
  for (size_t i = 0; i < pages.size(); ++i)
    EXPECT_TRUE(dir.read("app/Reports/" + std::filesystem::path(pages[i]).filename().string()) ==
                kept[i])
        << pages[i];
  EXPECT_FALSE(exists(dir / "app/Reports/big4.htm"));
}

}  // namespace
}  // namespace quelo
