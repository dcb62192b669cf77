// Feeds lobby frames (one per line) to one long-lived session, so state built by earlier frames meets later
// ones, and checks the invariants a screen relies on after each.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_comum.h"
#include "platform/preferencias.h"
#include "rede/sessao.h"
#include "support/relogio_falso.h"
#include "support/segredos_falsos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace skirmara;
  using fuzz::verificar;
  static teste::RelogioFalso relogio;
  static QTemporaryDir pasta;
  static Preferencias preferencias(pasta.filePath(QStringLiteral("p.ini")));
  static teste::SegredosFalsos segredos;
  // A refused address: the profile reloads some frames trigger fail at once, without any socket.
  static Sessao* sessao = [] {
    Opcoes o;
    o.lobbyUrl = QUrl(QStringLiteral("http://example.invalid"));
    o.dataDir = pasta.path();
    return new Sessao(o, relogio, preferencias, segredos, Aleatorio(1));
  }();
  static int salas = 0;
  static bool ligado = [] {
    QObject::connect(sessao, &Sessao::sala, [](const protocolo::lobby::Sala& s) {
      ++salas;
      verificar(!s.sala.empty() && !sessao->urlSala(s).isEmpty() && sessao->urlSala(s).isValid());
    });
    return true;
  }();
  (void)ligado;

  std::string_view resto(reinterpret_cast<const char*>(dados), tamanho);
  while (!resto.empty()) {
    const auto fim = resto.find('\n');
    const std::string_view linha = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
    sessao->tratarMensagem(QString::fromUtf8(linha.data(), static_cast<qsizetype>(linha.size())));

    verificar(sessao->chat().size() <= 200);
    if (!sessao->chat().empty()) {
      const auto& m = sessao->chat().back();
      verificar(!m.nome || (!m.nome->contains(QLatin1Char('\n')) && !m.nome->contains(QChar(0x202E))));
      verificar(!m.texto.contains(QChar(0x202E)));
    }
    verificar(sessao->online() >= 0);
    verificar(sessao->estado() == EstadoFila::dentro || !sessao->filaDesde());
    (void)sessao->nome();
    (void)sessao->cartas();
    (void)sessao->liga();
  }
  QCoreApplication::processEvents();
  return 0;
}
