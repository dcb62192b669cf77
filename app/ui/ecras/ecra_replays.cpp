// The Replays screen: reads the kept files' headers (never their steps) and opens one in the replay view.
#include "ui/ecras/ecra_replays.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/opcoes.h"
#include "platform/registo.h"
#include "platform/tarefas.h"
#include "ui/ecras/ecra_replay.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/tema.h"

namespace skirmara {

// Keeps recorded matches in a folder and lists them for watching. The function from guardarReplays
// writes a match to "replays" under the data directory, or does nothing when no such directory is
// set. EcraReplays makes a button from each header listed in its own folder, and a click loads
// that file in full and opens it in an EcraReplay page. When that page is done the list is read
// again.
std::filesystem::path pastaReplays() {
  const QString dados = Opcoes::eu().dataDir;
  if (dados.isEmpty()) return {};
  return std::filesystem::path(QDir(dados).filePath(QStringLiteral("replays")).toStdWString());
}

// The folder is looked up at each save, not when the function is made. Both handlers log and
// swallow the exception, so a failed save doesn't reach the caller.
std::function<void(const Replay&)> guardarReplays() {
  return [](const Replay& r) {
    const std::filesystem::path pasta = pastaReplays();
    if (pasta.empty()) return;
    try {
      arquivo_replays::guardar(pasta, r);
    } catch (const ErroReplay& e) {
      registo::avisar(registoUi(), "replay", QString::fromStdString(e.mensagem));
    } catch (...) {
      registo::falha(registoUi(), "replay", std::current_exception());
    }
  };
}

QString linhaReplay(const Replay& r) {
  const QString data =
      QDateTime::fromSecsSinceEpoch(r.data).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  // The map number comes from the replay, so it is clamped before indexing: 7 would show the name
  // of map 2.
  const QString arena =
      QString::fromStdString(mapas()[static_cast<std::size_t>(std::clamp(r.mapa, 0, 2))].nome);
  const QString placar =
      QStringLiteral("%1 – %2").arg(r.placar.at(Equipa::laranja)).arg(r.placar.at(Equipa::azul));
  // The result from the player's side (the player plays orange in training).
  Equipa minha = Equipa::laranja;
  // With no human soldier orange stays; with several, the last one's team counts.
  for (const SoldadoReplay& s : r.soldados)
    if (s.humano) minha = s.equipa;
  QString resultado;
  // Checked first, so a match that was left reads "Left" even if it has a winner. The winner is
  // read only after the empty case, a draw.
  if (!r.terminada)
    resultado = QStringLiteral("Left");
  else if (!r.vencedor)
    resultado = QStringLiteral("Draw");
  else
    resultado = *r.vencedor == minha ? QStringLiteral("Victory") : QStringLiteral("Defeat");
  return data + QStringLiteral(" · ") + arena + QStringLiteral(" · ") + placar + QStringLiteral(" · ") +
         resultado;
}

EcraReplays::EcraReplays(std::filesystem::path pasta, QWidget* pai)
    : kit::Pagina(pai), _pasta(std::move(pasta)) {
  setObjectName(QStringLiteral("ecraReplays"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(new kit::BarraTitulo(QStringLiteral("Replays"), this));
  const auto rolavel = ecra::colunaRolavel(QStringLiteral("listaReplays"), 640);
  v->addWidget(rolavel.area, 1);
  _lista = rolavel.coluna;
  _vazio = ecra::etiqueta(rolavel.corpo, 14, 400, kit::branco(0.6),
                          QStringLiteral("No replays yet. Every training match you play is kept here."));
  _vazio->setObjectName(QStringLiteral("semReplays"));
  _vazio->setWordWrap(true);
  // The empty text stays at index 0 and the stretch comes last; recarregar relies on this when it
  // inserts rows between them.
  _lista->addWidget(_vazio);
  _lista->addStretch(1);
  recarregar();
}

void EcraReplays::recarregar() {
  // The old buttons live until the event loop deletes them; until then the new rows are inserted
  // above them.
  for (QPushButton* b : _linhas) b->deleteLater();
  _linhas.clear();
  const std::vector<ReplayGuardado> guardados = arquivo_replays::listar(_pasta);
  int i = 0;
  for (const ReplayGuardado& g : guardados) {
    auto* b = kit::botao(linhaReplay(g.cabecalho), kit::EstiloBotao::tonal, _vazio->parentWidget());
    b->setObjectName(QStringLiteral("linhaReplay"));
    // A copy for the click handler, since g goes away with the local list.
    const std::filesystem::path caminho = g.caminho;
    connect(b, &QPushButton::clicked, this, [this, caminho] { _abrir(caminho); });
    // Index 1 skips the empty text, so the third replay (i = 2) goes in at 3 and the order from
    // listar is kept.
    _lista->insertWidget(1 + i++, b);
    _linhas.push_back(b);
  }
  _vazio->setVisible(_linhas.empty());
}

namespace {

// Watches the replay, then reads the folder again (a match may have been saved meanwhile).
QCoro::Task<void> ver(QPointer<EcraReplays> self, EcraReplay* pagina) {
  auto tarefa = kit::abrirPagina(self, pagina);
  co_await std::move(tarefa);
  // The screen may have been destroyed while the replay was open; the QPointer is then null.
  if (self) self->recarregar();
}

}  // namespace

void EcraReplays::_abrir(const std::filesystem::path& caminho) {
  std::unique_ptr<FonteReplay> fonte;
  try {
    // The file is loaded before any page is made, so an ErroReplay ends in a message with the list
    // still in place.
    fonte = std::make_unique<FonteReplay>(arquivo_replays::abrir(caminho));
  } catch (const ErroReplay& e) {
    aviso(this, QString::fromStdString(e.mensagem));
    return;
  }
  emFundo(ver(QPointer<EcraReplays>(this), new EcraReplay(std::move(fonte))), "replay view");
}

}  // namespace skirmara
