// Reporting and blocking players: the reason dialog, the notice, the two requests and the flows that
// the match end screen, the clan screen and the account screen start.
#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace skirmara {

class Sessao;

namespace moderacao {

// The report reasons in the order shown; the chosen text is what the server receives.
const QStringList& motivos();

// Reports `alvo` (a player, a message or a drawing, by `tipo`) for `motivo`; fails with the session's errors.
QCoro::Task<void> denunciar(Sessao& sessao, QString tipo, qint64 alvo, QString motivo);
// Blocks the player; false unblocks.
QCoro::Task<void> bloquear(Sessao& sessao, qint64 jogador, bool bloquear);

// The reason dialog titled `titulo`: the chosen reason, or none for "Cancel" or a tap outside.
QCoro::Task<std::optional<QString>> pedirMotivo(QWidget* contexto, QString titulo);
// A short notice on the screen of `contexto`; nothing when it has no place for notices.
void avisar(QWidget* contexto, const QString& texto);

// --- Flows. Each one asks, sends, then shows its notice or the error's text, unless the screen closed
// meanwhile. They complete with true when the request went through. ---

// Asks for a reason, then reports; `avisoSucesso` (if any) is shown after success.
QCoro::Task<bool> denunciarComMotivo(QWidget* contexto, QString titulo, QString tipo, qint64 alvo,
                                     std::optional<QString> avisoSucesso, Sessao& sessao);
// Blocks (or unblocks) without asking; `avisoSucesso` (if any) is shown after success.
QCoro::Task<bool> bloquearJogador(QWidget* contexto, qint64 jogador, bool bloquear,
                                  std::optional<QString> avisoSucesso, Sessao& sessao);

// The in-match player menu: `acao` is "desenho", "jogador" or "bloquear".
QCoro::Task<bool> acaoJogador(QWidget* contexto, QString acao, qint64 jogador, QString nome, Sessao& sessao);
// Clan member menu "Report" (no notice afterwards) and "Block" (the caller reloads the chat on true).
QCoro::Task<bool> denunciarMembro(QWidget* contexto, qint64 membro, QString nome, Sessao& sessao);
QCoro::Task<bool> bloquearMembro(QWidget* contexto, qint64 membro, Sessao& sessao);
// Clan chat message: "Report message", and "Block <sender>", which reloads the chat through `recarregar`
// before the notice; a failed reload shows its error instead of the notice.
QCoro::Task<bool> denunciarMensagem(QWidget* contexto, qint64 mensagem, QString remetente, Sessao& sessao);
QCoro::Task<bool> bloquearRemetente(QWidget* contexto, qint64 jogador, QString remetente,
                                    std::function<QCoro::Task<void>()> recarregar, Sessao& sessao);
// Account screen: unblock (the caller reloads the blocked list on true).
QCoro::Task<bool> desbloquear(QWidget* contexto, qint64 jogador, Sessao& sessao);

}  // namespace moderacao

// The small "more" button after another player's line on the end screen of an online match; its menu
// offers "Report drawing" (only for a player with a custom look), "Report player" and "Block".
class MenuJogador : public QPushButton {
  Q_OBJECT
 public:
  MenuJogador(qint64 jogador, QString nome, bool temCosmetico, QWidget* pai = nullptr);
  MenuJogador(qint64 jogador, QString nome, bool temCosmetico, Sessao& sessao, QWidget* pai = nullptr);
  // The menu's items and the action values they stand for.
  QStringList itens() const;
  QStringList acoes() const;

 private:
  QCoro::Task<void> _abrir();
  qint64 _jogador;
  QString _nome;
  bool _temCosmetico;
  Sessao* _sessao;
};

}  // namespace skirmara
