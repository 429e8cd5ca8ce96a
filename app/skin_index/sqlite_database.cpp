/*
 * Wraps SQLite's C interface: Database owns the connection, Statement a prepared statement on it,
 * and WriteTransaction a BEGIN IMMEDIATE that is rolled back unless committed. Every failed call
 * goes through fail, which throws SqliteError carrying SQLite's result code. A Statement is reset
 * and its bindings cleared once step reports no row or an error, so the same object can be bound
 * and run again. Views from textView and blobView point into SQLite's row buffer and last only
 * until the next step.
 */
#include "app/skin_index/sqlite_database.hpp"

#include <sqlite3.h>

namespace app::skin_index {

namespace {
[[noreturn]] void fail(sqlite3* db, int code)
{
    // Without a connection the message comes from the code alone.
    throw SqliteError(code, std::string("cache database: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}
} // namespace

// code() masks off the extended bits, so extended corruption codes also count as a damaged file
// here.
bool SqliteError::damagedFile() const noexcept { return code() == SQLITE_CORRUPT || code() == SQLITE_NOTADB; }

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db)
{
    // PERSISTENT tells SQLite the statement is kept for many runs; the ignored tail means only the
    // first statement in sql is prepared.
    const int result =
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (result != SQLITE_OK)
        fail(db, result);
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

void Statement::check(int result) const
{
    if (result != SQLITE_OK)
        fail(m_db, result);
}

Statement& Statement::bind(int position, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
    check(sqlite3_bind_text64(m_statement, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind(int position, std::int64_t number)
{
    check(sqlite3_bind_int64(m_statement, position, number));
    return *this;
}

Statement& Statement::bind(int position, const std::optional<double>& number)
{
    check(number ? sqlite3_bind_double(m_statement, position, *number) : sqlite3_bind_null(m_statement, position));
    return *this;
}

Statement& Statement::bindBlob(int position, std::string_view bytes)
{
    check(sqlite3_bind_blob64(m_statement, position, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

bool Statement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // Reset on both completion and error, so the next bind starts from a clean statement; a row
    // leaves it positioned for reading.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    if (result != SQLITE_DONE)
        fail(m_db, result);
    return false;
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_statement, column); }

std::string Statement::text(int column) const { return std::string(textView(column)); }

std::string_view Statement::textView(int column) const
{
    // Text is asked for before its size, the order SQLite needs for the byte count to match the
    // converted text; a NULL gives an empty view.
    const auto* bytes = sqlite3_column_text(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string_view();
}

std::optional<double> Statement::real(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(m_statement, column);
}

std::optional<std::string> Statement::blob(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
        return std::nullopt;
    const void* bytes = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    // A zero-length blob has a null pointer but is not NULL, so it becomes an empty string rather
    // than nullopt.
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

std::string_view Statement::blobView(int column) const
{
    const void* bytes = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string_view();
}

Database::Database(const std::string& path, int busyMilliseconds)
{
    // NOMUTEX means the connection must not be used by two threads at once; NOFOLLOW refuses a
    // path that is a symbolic link.
    const int result =
        sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result != SQLITE_OK) {
        const SqliteError error(result, std::string("cache database: ") + sqlite3_errstr(result));
        // SQLite may hand back a handle even when opening fails, so it is closed before the error
        // is thrown.
        sqlite3_close(m_db);
        throw error;
    }
    // Waits up to the given time on another connection's lock before a call fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, busyMilliseconds);
}

Database::~Database() { sqlite3_close(m_db); }

void Database::exec(const std::string& sql)
{
    const int result = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        fail(m_db, result);
}

std::string Database::scalar(const std::string& sql)
{
    Statement statement(m_db, sql);
    // A query without rows gives "".
    return statement.step() ? statement.text(0) : std::string();
}

bool Database::resetInPlace()
{
    // Setting RESET_DATABASE and then running VACUUM is SQLite's way to empty a database; the flag
    // is cleared whatever VACUUM returned.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    const bool emptied = sqlite3_exec(m_db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    return emptied;
}

bool Database::copyInto(Database& target)
{
    sqlite3_backup* backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!backup)
        return false;
    // -1 copies every page in one step; any result but SQLITE_DONE (busy, locked, an error) counts
    // as a failed copy.
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped == SQLITE_DONE)
        return true;
    // A copy cut short is no index: start from nothing.
    sqlite3_db_config(target.m_db, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    sqlite3_exec(target.m_db, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_db_config(target.m_db, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    return false;
}

// IMMEDIATE takes the write lock at the start, so a busy writer waits out the busy timeout here
// rather than failing part way.
WriteTransaction::WriteTransaction(Database& db) : m_db(db) { m_db.exec("BEGIN IMMEDIATE"); }

WriteTransaction::~WriteTransaction()
{
    // The rollback's result is ignored because a destructor must not throw; a commit that throws
    // leaves m_open set, so this still rolls back.
    if (m_open)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::commit()
{
    m_db.exec("COMMIT");
    m_open = false;
}

} // namespace app::skin_index
