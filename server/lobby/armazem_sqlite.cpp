// The SQLite back end of Armazem.
#include <sqlite3.h>

#include <map>

#include "lobby/armazem.h"

namespace skirmara::lobby {

// The list moves into a local before anything runs, because a callback may open a new transaction
// on the same store, and transacao clears and refills that very list. Each callback has its own
// try, so one that throws does not keep the later ones from running.
void correrDepoisDeConfirmar(std::vector<std::function<void()>>& fs) {
  const std::vector<std::function<void()>> agora = std::move(fs);
  fs.clear();
  for (const auto& f : agora) try {
      f();
    } catch (...) {
      // Committed all the same: what follows a commit cannot undo it.
    }
}

// ---------------------------------------------------------------- rows

const Valor& Linha::_coluna(std::size_t i) const {
  // The typed readers all come through here, so an index past the row's end throws instead of
  // reading outside the vector.
  if (i >= _colunas.size()) throw ErroArmazem("column " + std::to_string(i) + " out of range");
  return _colunas[i];
}

bool Linha::nulo(std::size_t i) const {
  return std::holds_alternative<std::nullptr_t>(_coluna(i));
}

// Nothing is converted: a text "5" throws, and so does a null. Ask nulo first where the column may
// be null.
std::int64_t Linha::inteiro(std::size_t i) const {
  const auto* v = std::get_if<std::int64_t>(&_coluna(i));
  if (!v) throw ErroArmazem("column " + std::to_string(i) + " is not an integer");
  return *v;
}

// The reference points into this row, so the row must outlive its use.
const std::string& Linha::texto(std::size_t i) const {
  const auto* v = std::get_if<std::string>(&_coluna(i));
  if (!v) throw ErroArmazem("column " + std::to_string(i) + " is not a text");
  return *v;
}

// Only a null gives an empty result; an integer column still throws, through texto.
std::optional<std::string> Linha::textoOuNada(std::size_t i) const {
  if (nulo(i)) return std::nullopt;
  return texto(i);
}

// ---------------------------------------------------------------- SQLite

namespace {

// AUTOINCREMENT: an id is never given out again after its row is deleted (a deleted player's id may still
// be named by others' rows, reports or logs), as with PostgreSQL's identity columns.
// BEGIN IMMEDIATE already serialises migrations.
const Dialeto dialetoSqlite{"sqlite", "INTEGER PRIMARY KEY AUTOINCREMENT", ""};

// The object is its own transaction: transacao hands *this to the body as a Transacao. consultar
// and executar are private here, so callers reach them through that reference, and _correr refuses
// them once the body is over.
class Sqlite final : public Armazem, private Transacao {
 public:
  // SQLITE_OPEN_NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use
  // one object at the same time.
  explicit Sqlite(const std::filesystem::path& ficheiro) {
    const int rc = sqlite3_open_v2(ficheiro.c_str(), &_bd,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open can still leave a handle. Its message is copied before sqlite3_close frees
      // it, and closing a null handle does nothing.
      std::string m = _bd ? sqlite3_errmsg(_bd) : sqlite3_errstr(rc);
      sqlite3_close(_bd);
      throw ErroArmazem("cannot open " + ficheiro.string() + ": " + m);
    }
    // A lock held by another connection is waited for up to 5000 ms before the statement fails as
    // busy.
    sqlite3_busy_timeout(_bd, 5000);
    // The destructor does not run when a constructor throws, so the handle is closed here.
    try {
      _simples("PRAGMA journal_mode=WAL");
      _simples("PRAGMA synchronous=NORMAL");
      // SQLite sets this per connection, and ignores it inside a transaction, so it has to run
      // here.
      _simples("PRAGMA foreign_keys=ON");
    } catch (...) {
      sqlite3_close(_bd);
      throw;
    }
  }

  ~Sqlite() override {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    for (auto& [sql, st] : _preparadas) sqlite3_finalize(st);
    sqlite3_close(_bd);
  }

  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  void transacao(const std::function<void(Transacao&)>& corpo) override {
    if (_dentro) throw ErroArmazem("nested transaction");
    // IMMEDIATE takes the write lock up front, so two processes never deadlock upgrading a read.
    _simples("BEGIN IMMEDIATE");
    // Set only after BEGIN has worked; if it throws, there is nothing to roll back.
    _dentro = true;
    _falhou = false;
    _depois.clear();
    try {
      corpo(*this);
      // The body may have caught the error of a failed statement and returned normally; the flag
      // still stops the commit.
      if (_falhou) throw ErroArmazem("a statement of this transaction failed");
      // Cleared before the callbacks run, so that they may open transactions of their own. A
      // COMMIT that fails lands in the catch and is rolled back like a failed body.
      _dentro = false;
      _simples("COMMIT");
    } catch (...) {
      _dentro = false;
      _depois.clear();
      // Called directly and its result ignored: _simples could throw and replace the error being
      // passed on.
      sqlite3_exec(_bd, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    correrDepoisDeConfirmar(_depois);
  }

  // Callbacks run in the order they were added, after COMMIT; a rollback drops them.
  void depoisDeConfirmar(std::function<void()> f) override {
    if (!_dentro) throw ErroArmazem("outside a transaction");
    _depois.push_back(std::move(f));
  }

  const Dialeto& dialeto() const override { return dialetoSqlite; }

 private:
  Linhas consultar(std::string_view sql, const std::vector<Valor>& parametros) override {
    Linhas linhas;
    _correr(sql, parametros, &linhas);
    return linhas;
  }

  std::int64_t executar(std::string_view sql, const std::vector<Valor>& parametros) override {
    _correr(sql, parametros, nullptr);
    // The count is that of the latest INSERT, UPDATE or DELETE, so it says nothing after a CREATE
    // TABLE. Rows removed by a foreign key's cascade are not in it.
    return sqlite3_changes64(_bd);
  }

  [[noreturn]] void _falha(std::string_view sql) {
    // As on PostgreSQL, a failed statement spoils its transaction: nothing more runs and it cannot commit.
    _falhou = _dentro;
    throw ErroArmazem(std::string(sqlite3_errmsg(_bd)) + " in: " + std::string(sql.substr(0, 200)));
  }

  void _simples(const char* sql) {
    if (sqlite3_exec(_bd, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _falha(sql);
  }

  // Statements are cached by their exact text and kept until the destructor. Values belong in $N
  // parameters: put into the text, each new value would add an entry.
  sqlite3_stmt* _preparar(std::string_view sql) {
    auto it = _preparadas.find(std::string(sql));
    if (it != _preparadas.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    if (sqlite3_prepare_v2(_bd, sql.data(), static_cast<int>(sql.size()), &st, &resto) != SQLITE_OK)
      _falha(sql);
    // Empty text, or a comment alone, prepares with SQLITE_OK but gives no statement.
    if (!st) _falha(sql);
    if (resto && resto != sql.data() + sql.size() &&
        std::string_view(resto).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
      // It is not in the cache yet, so the destructor would not finalize it.
      sqlite3_finalize(st);
      _falhou = _dentro;
      throw ErroArmazem("one statement at a time: " + std::string(sql.substr(0, 200)));
    }
    _preparadas.emplace(std::string(sql), st);
    return st;
  }

  // Runs one statement to its end. With linhas null the rows are stepped over and dropped.
  void _correr(std::string_view sql, const std::vector<Valor>& parametros, Linhas* linhas) {
    if (!_dentro) throw ErroArmazem("a statement outside a transaction");
    if (_falhou) throw ErroArmazem("a statement of this transaction failed");
    sqlite3_stmt* st = _preparar(sql);
    // A cached statement must be reset before it takes new values, and a reset alone keeps the old
    // ones.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // A parameter used twice has one slot, so "a = $1 OR b = $1" wants one value.
    if (sqlite3_bind_parameter_count(st) != static_cast<int>(parametros.size())) {
      _falhou = true;
      throw ErroArmazem("wrong number of parameters in: " + std::string(sql.substr(0, 200)));
    }
    for (std::size_t i = 0; i < parametros.size(); ++i) {
      // $N is a named parameter to SQLite; find its slot by name, whatever order the text uses them in.
      const std::string nome = "$" + std::to_string(i + 1);
      // In "a = $2 AND b = $1" SQLite gives $2 slot 1 and $1 slot 2, so binding by position would
      // swap them.
      const int idx = sqlite3_bind_parameter_index(st, nome.c_str());
      // The count alone does not catch a gap: "$1, $3" with two values passes it, and fails here
      // on $2.
      if (idx == 0) {
        _falhou = true;
        throw ErroArmazem(nome + " missing in: " + std::string(sql.substr(0, 200)));
      }
      // SQLITE_TRANSIENT makes SQLite copy the text. A value that is neither integer nor text is
      // bound as NULL.
      int rc = SQLITE_OK;
      if (const auto* n = std::get_if<std::int64_t>(&parametros[i]))
        rc = sqlite3_bind_int64(st, idx, *n);
      else if (const auto* t = std::get_if<std::string>(&parametros[i]))
        rc = sqlite3_bind_text(st, idx, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
      else
        rc = sqlite3_bind_null(st, idx);
      if (rc != SQLITE_OK) _falha(sql);
    }
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        sqlite3_reset(st);
        _falha(sql);
      }
      if (!linhas) continue;
      const int n = sqlite3_column_count(st);
      std::vector<Valor> colunas;
      colunas.reserve(static_cast<std::size_t>(n));
      for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_NULL:
            colunas.emplace_back(nullptr);
            break;
          case SQLITE_INTEGER:
            colunas.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, c)));
            break;
          default: {
            // Reals and blobs come here too, so 1.5 is read as the text "1.5". sqlite3_column_text
            // must come before sqlite3_column_bytes, which then gives the length of the converted
            // text.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            const int len = sqlite3_column_bytes(st, c);
            colunas.emplace_back(std::string(p ? p : "", static_cast<std::size_t>(len)));
          }
        }
      }
      linhas->emplace_back(std::move(colunas));
    }
    sqlite3_reset(st);
  }

  sqlite3* _bd = nullptr;
  bool _dentro = false;
  // Stays set until the next transacao: every later statement and the commit are refused.
  bool _falhou = false;
  // Owns the statements.
  std::map<std::string, sqlite3_stmt*, std::less<>> _preparadas;
  std::vector<std::function<void()>> _depois;
};

}  // namespace

#ifndef SKIRMARA_COM_POSTGRESQL
std::unique_ptr<Armazem> abrirPostgresql(const std::string&) {
  throw ErroArmazem("this build has no PostgreSQL support (libpq was not found)");
}
#endif

std::unique_ptr<Armazem> abrirSqlite(const std::filesystem::path& ficheiro) {
  return std::make_unique<Sqlite>(ficheiro);
}

std::unique_ptr<Armazem> abrirArmazem(const std::optional<std::string>& url,
                                      const std::filesystem::path& pastaDados) {
  if (!url) return abrirSqlite(pastaDados / "lobby.sqlite3");
  if (url->rfind("sqlite:", 0) == 0) {
    std::string caminho = url->substr(7);
    if (caminho.rfind("//", 0) == 0) caminho = caminho.substr(2);  // sqlite:///abs/path
    if (caminho.empty()) throw ErroArmazem("sqlite: wants a file path");
    return abrirSqlite(caminho);
  }
  if (url->rfind("postgresql://", 0) == 0 || url->rfind("postgres://", 0) == 0) return abrirPostgresql(*url);
  throw ErroArmazem("--database wants sqlite:PATH or postgresql://…");
}

}  // namespace skirmara::lobby
