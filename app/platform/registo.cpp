#include "platform/registo.h"

#include <chrono>
#include <map>
#include <string>

Q_LOGGING_CATEGORY(registoPlataforma, "skirmara.platform")
Q_LOGGING_CATEGORY(registoJogo, "skirmara.game")
Q_LOGGING_CATEGORY(registoRede, "skirmara.net")
Q_LOGGING_CATEGORY(registoUi, "skirmara.ui")

namespace skirmara::registo {

namespace {

constexpr auto intervalo = std::chrono::seconds(10);

struct Visto {
  std::chrono::steady_clock::time_point ultimo;
  int dobrados = 0;
};

// Everything runs on the UI thread; the table stays small (one entry per place that logs), bounded anyway.
std::map<std::string, Visto, std::less<>>& vistos() {
  static std::map<std::string, Visto, std::less<>> v;
  return v;
}

}  // namespace

void avisar(const QLoggingCategory& categoria, std::string_view chave, const QString& motivo) {
  if (!categoria.isWarningEnabled()) return;
  const auto agora = std::chrono::steady_clock::now();
  auto& tabela = vistos();
  auto it = tabela.find(chave);
  if (it == tabela.end()) {
    if (tabela.size() >= 512) tabela.clear();
    it = tabela.emplace(std::string(chave), Visto{agora - intervalo, 0}).first;
  }
  Visto& v = it->second;
  if (agora - v.ultimo < intervalo) {
    ++v.dobrados;
    return;
  }
  const QString ch = QString::fromUtf8(chave.data(), static_cast<qsizetype>(chave.size()));
  if (v.dobrados > 0)
    qCWarning(categoria).noquote() << ch << motivo << QStringLiteral("(and %1 more like it)").arg(v.dobrados);
  else
    qCWarning(categoria).noquote() << ch << motivo;
  v.ultimo = agora;
  v.dobrados = 0;
}

void falha(const QLoggingCategory& categoria, std::string_view onde, const std::exception_ptr& e) {
  QString texto = QStringLiteral("unknown exception");
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& x) {
    texto = QString::fromUtf8(x.what());
  } catch (...) {  // NOLINT(bugprone-empty-catch): the text above says what it was
  }
  avisar(categoria, onde, texto);
}

}  // namespace skirmara::registo
