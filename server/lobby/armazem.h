// The one interface to stored data: SQL with bound parameters, run inside a transaction, rows back as
// integers, texts and nulls. The SQL is written once for every back end: parameters are $1, $2, …; only the
// few DDL words that differ (an identity key) come from dialeto().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace skirmara::lobby {

using Valor = std::variant<std::nullptr_t, std::int64_t, std::string>;

class ErroArmazem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One row; reading a column as the wrong kind throws ErroArmazem.
class Linha {
 public:
  explicit Linha(std::vector<Valor> colunas) : _colunas(std::move(colunas)) {}
  std::size_t tamanho() const { return _colunas.size(); }
  bool nulo(std::size_t i) const;
  std::int64_t inteiro(std::size_t i) const;
  const std::string& texto(std::size_t i) const;
  std::optional<std::string> textoOuNada(std::size_t i) const;

 private:
  const Valor& _coluna(std::size_t i) const;
  std::vector<Valor> _colunas;
};

using Linhas = std::vector<Linha>;

class Transacao {
 public:
  virtual ~Transacao() = default;
  // The rows of a query (or of a statement with RETURNING).
  virtual Linhas consultar(std::string_view sql, const std::vector<Valor>& parametros = {}) = 0;
  // A statement; the number of rows it changed.
  virtual std::int64_t executar(std::string_view sql, const std::vector<Valor>& parametros = {}) = 0;
  // f runs once the transaction has committed, after the earlier ones; never when it rolls back. What f
  // throws is not the transaction's failure: it is dropped.
  virtual void depoisDeConfirmar(std::function<void()> f) = 0;
};

// The words of DDL that differ between back ends.
struct Dialeto {
  std::string_view nome;       // "sqlite", "postgresql"
  std::string_view chaveAuto;  // a 64-bit integer primary key the database numbers, never reusing a value
  std::string_view
      bloqueioMigracao;  // a query that serialises migrations across processes; empty: none needed
};

class Armazem {
 public:
  virtual ~Armazem() = default;
  // Runs corpo in one transaction: committed when it returns, rolled back when it throws (the exception
  // goes on). Failures of the database itself throw ErroArmazem. A failed statement spoils its transaction
  // on every back end: later statements throw, and it rolls back even when corpo caught the error.
  virtual void transacao(const std::function<void(Transacao&)>& corpo) = 0;
  virtual const Dialeto& dialeto() const = 0;
};

// corpo's result, computed in one transaction.
template <class F>
auto emTransacao(Armazem& armazem, F&& corpo) {
  using R = decltype(corpo(std::declval<Transacao&>()));
  if constexpr (std::is_void_v<R>) {
    armazem.transacao(corpo);
  } else {
    std::optional<R> r;
    armazem.transacao([&](Transacao& t) { r.emplace(corpo(t)); });
    return std::move(*r);
  }
}

// For the back ends: runs and empties what waited for a commit, dropping what each throws.
void correrDepoisDeConfirmar(std::vector<std::function<void()>>& fs);

// SQLite in one file (WAL, a busy timeout, foreign keys on).
std::unique_ptr<Armazem> abrirSqlite(const std::filesystem::path& ficheiro);

// PostgreSQL through libpq, by connection URL (postgresql://…); throws ErroArmazem in a build without it.
std::unique_ptr<Armazem> abrirPostgresql(const std::string& url);

// By URL: none or "sqlite:PATH" for SQLite (default file lobby.sqlite3 in pastaDados); "postgresql://…" or
// "postgres://…" for PostgreSQL. Throws ErroArmazem when it cannot open.
std::unique_ptr<Armazem> abrirArmazem(const std::optional<std::string>& url,
                                      const std::filesystem::path& pastaDados);

// Brings the schema to the newest version, one migration per transaction; returns that version.
int migrar(Armazem& armazem);

}  // namespace skirmara::lobby
