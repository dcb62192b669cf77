// Report and block: one place for the requests, the reason dialog and the notices that follow them.
#include "ui/ecras/moderacao.h"

#include <QPointer>

#include "logic/protocolo/api_moderacao.h"
#include "platform/registo.h"
#include "rede/sessao.h"
#include "ui/kit/avisos.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"

namespace skirmara {
namespace moderacao {

namespace {
const QString obrigado = QStringLiteral("Thanks. The report was sent.");

// The screen of `contexto` is still there and shown.
bool aindaMostrado(const QPointer<QWidget>& contexto) {
  // The null test comes first: the QPointer clears itself if the widget is destroyed during an
  // await, and only a live widget may reach kit::mostrado.
  return contexto && kit::mostrado(contexto);
}
}  // namespace

const QStringList& motivos() {
  // Built on the first call and then kept, so the list shown by the dialog and the one indexed
  // afterwards are the same object.
  static const QStringList lista = [] {
    QStringList l;
    for (const auto m : protocolo::api::motivosDenuncia)
      l << QString::fromUtf8(m.data(), static_cast<qsizetype>(m.size()));
    return l;
  }();
  return lista;
}

// The strings are taken by value because a coroutine keeps its parameters in its own frame across
// awaits. The session is only a reference, so it must outlive the request. A failed request leaves
// as an exception, which the flows below turn into a notice.
QCoro::Task<void> denunciar(Sessao& sessao, QString tipo, qint64 alvo, QString motivo) {
  protocolo::api::Denunciar pedido{tipo.toStdString(), alvo, motivo.toStdString()};
  co_await sessao.pedir(std::move(pedido));
}

QCoro::Task<void> bloquear(Sessao& sessao, qint64 jogador, bool bloquear) {
  const protocolo::api::Bloquear pedido{jogador, bloquear};
  co_await sessao.pedir(pedido);
}

QCoro::Task<std::optional<QString>> pedirMotivo(QWidget* contexto, QString titulo) {
  const auto escolha = co_await kit::escolher(contexto, titulo, motivos(), QStringLiteral("Cancel"));
  // The choice is an index into motivos(). No choice and an index outside the list both become "no
  // reason", so callers have one case to test.
  if (!escolha || *escolha < 0 || *escolha >= motivos().size()) co_return std::nullopt;
  co_return motivos()[*escolha];
}

void avisar(QWidget* contexto, const QString& texto) {
  kit::avisar(contexto, texto);
}

QCoro::Task<bool> denunciarComMotivo(QWidget* contexto, QString titulo, QString tipo, qint64 alvo,
                                     std::optional<QString> avisoSucesso, Sessao& sessao) {
  // Taken before the first await, since the screen can be destroyed while the dialog is open or
  // the request is under way; after that the raw pointer may dangle.
  QPointer<QWidget> ctx(contexto);
  const auto motivo = co_await pedirMotivo(contexto, titulo);
  // A screen that closed behind the dialog counts as a cancel: nothing has been sent yet. Once the
  // request has started, closing the screen only suppresses the notice, not the result.
  if (!motivo || !aindaMostrado(ctx)) co_return false;
  try {
    co_await denunciar(sessao, tipo, alvo, *motivo);
  } catch (const std::exception& e) {
    if (aindaMostrado(ctx)) avisar(ctx, textoErro(e));
    co_return false;
  }
  if (avisoSucesso && aindaMostrado(ctx)) avisar(ctx, *avisoSucesso);
  co_return true;
}

// With no dialog in front, the request starts at once and the screen is checked only before a
// notice. The session's errors end here as false, so callers need not show them again.
QCoro::Task<bool> bloquearJogador(QWidget* contexto, qint64 jogador, bool bloquearJ,
                                  std::optional<QString> avisoSucesso, Sessao& sessao) {
  QPointer<QWidget> ctx(contexto);
  try {
    co_await bloquear(sessao, jogador, bloquearJ);
  } catch (const std::exception& e) {
    if (aindaMostrado(ctx)) avisar(ctx, textoErro(e));
    co_return false;
  }
  if (avisoSucesso && aindaMostrado(ctx)) avisar(ctx, *avisoSucesso);
  co_return true;
}

// "desenho" and "jogador" serve both as menu action and as report type. An unknown or empty action
// sends nothing and answers false.
QCoro::Task<bool> acaoJogador(QWidget* contexto, QString acao, qint64 jogador, QString nome, Sessao& sessao) {
  if (acao == QLatin1String("desenho"))
    co_return co_await denunciarComMotivo(contexto, QStringLiteral("Report drawing of ") + nome,
                                          QStringLiteral("desenho"), jogador, obrigado, sessao);
  if (acao == QLatin1String("jogador"))
    co_return co_await denunciarComMotivo(contexto, QStringLiteral("Report ") + nome,
                                          QStringLiteral("jogador"), jogador, obrigado, sessao);
  if (acao == QLatin1String("bloquear"))
    co_return co_await bloquearJogador(
        contexto, jogador, true,
        nome + QStringLiteral(" is blocked. You will not see their messages or drawings."), sessao);
  co_return false;
}

QCoro::Task<bool> denunciarMembro(QWidget* contexto, qint64 membro, QString nome, Sessao& sessao) {
  // Without a success text the flow is silent when it works, but a failure is still shown.
  co_return co_await denunciarComMotivo(contexto, QStringLiteral("Report ") + nome, QStringLiteral("jogador"),
                                        membro, std::nullopt, sessao);
}

QCoro::Task<bool> bloquearMembro(QWidget* contexto, qint64 membro, Sessao& sessao) {
  co_return co_await bloquearJogador(contexto, membro, true, std::nullopt, sessao);
}

QCoro::Task<bool> denunciarMensagem(QWidget* contexto, qint64 mensagem, QString remetente, Sessao& sessao) {
  co_return co_await denunciarComMotivo(contexto, QStringLiteral("Report message from ") + remetente,
                                        QStringLiteral("mensagem"), mensagem, obrigado, sessao);
}

QCoro::Task<bool> bloquearRemetente(QWidget* contexto, qint64 jogador, QString remetente,
                                    std::function<QCoro::Task<void>()> recarregar, Sessao& sessao) {
  QPointer<QWidget> ctx(contexto);
  // No success text is passed, because the notice has to wait for the reload below. On false the
  // error has already been dealt with.
  if (!co_await bloquearJogador(contexto, jogador, true, std::nullopt, sessao)) co_return false;
  // Calling an empty std::function would throw, so a missing reload is skipped and the notice
  // follows directly.
  if (recarregar && aindaMostrado(ctx)) {
    // The notice says the sender is gone from the chat, so it waits for the reload: a failed one is told
    // instead (the block itself went through).
    try {
      co_await recarregar();
    } catch (const std::exception& e) {
      if (aindaMostrado(ctx)) avisar(ctx, textoErro(e));
      co_return true;
    } catch (...) {
      // Without a std::exception there is no text to show, so this is only logged. The answer
      // stays true because the player is blocked.
      registo::falha(registoUi(), "chat reload after a block", std::current_exception());
      co_return true;
    }
  }
  // Checked again because the reload was another await during which the screen could close.
  if (aindaMostrado(ctx)) avisar(ctx, remetente + QStringLiteral(" is blocked."));
  co_return true;
}

QCoro::Task<bool> desbloquear(QWidget* contexto, qint64 jogador, Sessao& sessao) {
  co_return co_await bloquearJogador(contexto, jogador, false, std::nullopt, sessao);
}

}  // namespace moderacao

// --- MenuJogador ---

MenuJogador::MenuJogador(qint64 jogador, QString nome, bool temCosmetico, QWidget* pai)
    : MenuJogador(jogador, std::move(nome), temCosmetico, Sessao::eu(), pai) {}

// Only the session's address is kept, so the session must outlive the button.
MenuJogador::MenuJogador(qint64 jogador, QString nome, bool temCosmetico, Sessao& sessao, QWidget* pai)
    : QPushButton(pai),
      _jogador(jogador),
      _nome(std::move(nome)),
      _temCosmetico(temCosmetico),
      _sessao(&sessao) {
  setProperty("estilo", QStringLiteral("icone"));
  setIcon(kit::icone(kit::Icone::maisOpcoes, kit::branco(0.7), 18));
  setIconSize(QSize(18, 18));
  setFixedSize(28, 28);
  setToolTip(QStringLiteral("Report or block"));
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(QStringLiteral(
      "QPushButton { background: transparent; border: none; border-radius: 14px; padding: 0; min-height: 0; }"
      "QPushButton:hover { background: rgba(255,255,255,20); }"));
  // Nobody keeps the task that _abrir returns, so an exception leaving it would have no one to
  // handle it.
  connect(this, &QPushButton::clicked, this, [this] { _abrir(); });
}

// Must keep the same order and the same condition as acoes(), because the chosen position here is
// looked up there. Without a custom look, 0 is "Report player" and 1 is "Block"; with one, they
// move to 1 and 2.
QStringList MenuJogador::itens() const {
  QStringList l;
  if (_temCosmetico) l << QStringLiteral("Report drawing");
  l << QStringLiteral("Report player") << QStringLiteral("Block");
  return l;
}

QStringList MenuJogador::acoes() const {
  QStringList l;
  if (_temCosmetico) l << QStringLiteral("desenho");
  l << QStringLiteral("jogador") << QStringLiteral("bloquear");
  return l;
}

QCoro::Task<void> MenuJogador::_abrir() {
  // The button can be destroyed while its menu is open, so this is tested before any member is
  // read.
  QPointer<MenuJogador> self(this);
  try {
    const auto escolha = co_await kit::menu(this, itens());
    if (!self || !escolha) co_return;
    // value() gives an empty string for a position outside the list, which acaoJogador ignores.
    const QString acao = acoes().value(*escolha);
    // The flow guards the screen itself; the button may go with it.
    co_await moderacao::acaoJogador(this, acao, _jogador, _nome, *_sessao);
  } catch (...) {
    // Nothing escapes into the event loop.
    registo::falha(registoUi(), "player menu", std::current_exception());
  }
}

}  // namespace skirmara
