#pragma once
// A thin owner of an SQLite connection and its prepared statements. Every
// value goes in through a bound parameter, never through the SQL text.
// Failures throw SqliteError with SQLite's result code.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace app::skin_index {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    /// SQLite's primary result code (SQLITE_CORRUPT, SQLITE_BUSY, ...).
    int code() const noexcept { return m_code & 0xFF; }
    /// Whether the file is damaged or no database at all.
    bool damagedFile() const noexcept;

private:
    int m_code;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Parameters count from 1, as in the SQL text's "?" order.
    Statement& bind(int position, std::string_view text);
    Statement& bind(int position, std::int64_t number);
    Statement& bind(int position, const std::optional<double>& number);  // nullopt binds NULL
    Statement& bindBlob(int position, std::string_view bytes);
    /// The next row; false when there is none (then the statement is reset).
    bool step();
    /// Runs a statement that gives no rows, then resets it for the next use.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    std::string text(int column) const;  // "" for NULL
    /// The same text without a copy, valid until the next step.
    std::string_view textView(int column) const;
    std::optional<double> real(int column) const;
    std::optional<std::string> blob(int column) const;  // nullopt for NULL
    /// The bytes without a copy (empty for NULL), valid until the next step.
    std::string_view blobView(int column) const;

private:
    void check(int result) const;
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

class Database {
public:
    /// Opens (creating) the database at path; ":memory:" for one in memory.
    /// Waits up to busyMilliseconds for another program's lock.
    Database(const std::string& path, int busyMilliseconds);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return m_db; }
    /// Runs SQL without parameters (schema, pragmas, transactions).
    void exec(const std::string& sql);
    /// The first column of the first row of a query without parameters.
    std::string scalar(const std::string& sql);
    /// Empties a damaged database in place, under SQLite's own locking, so
    /// another program that has it open is not cut off mid-write.
    bool resetInPlace();
    /// Copies this database into target, as far as it can be read now;
    /// false when it could not be (target is then left empty).
    bool copyInto(Database& target);

private:
    sqlite3* m_db = nullptr;
};

/// Holds a write transaction, taken at once (so two writers queue rather
/// than deadlock), and rolls it back unless commit() was reached.
class WriteTransaction {
public:
    explicit WriteTransaction(Database& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_open = true;
};

} // namespace app::skin_index
