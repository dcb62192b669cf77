// The main menu: follows the session, opens every screen, gates the online ones behind the rules.
#include "ui/ecras/ecra_menu.h"

#include <algorithm>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/som.h"
#include "logic/perfil.h"
#include "logic/texto.h"
#include "platform/definicoes.h"
#include "platform/opcoes.h"
#include "platform/registo.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_caixas.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/ecras/ecra_conta.h"
#include "ui/ecras/ecra_definicoes.h"
#include "ui/ecras/ecra_editor.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_liga.h"
#include "ui/ecras/ecra_mercado.h"
#include "ui/ecras/ecra_missoes.h"
#include "ui/ecras/ecra_preparacao.h"
#include "ui/ecras/ecra_replays.h"
#include "ui/kit/botoes_som.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"
#include "ui/kit/texto_cortado.h"

namespace skirmara {

namespace {

// Holds the one opener that abrirNoBrowser uses. It is created on first use and returned by
// reference, which is how setAbridorUrl can replace it for the whole program.
AbridorUrl& abridor() {
  static AbridorUrl a = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return a;
}

// Joins a path that starts with a slash to the configured web address. Trailing slashes of the
// base are removed first, so a base path of "/app/" with "/shop" gives "/app/shop", and "/" gives
// "/shop" rather than "//shop".
QUrl paginaWeb(const QString& caminho) {
  QUrl base = Opcoes::eu().webUrl;
  QString p = base.path();
  while (p.endsWith(QLatin1Char('/'))) p.chop(1);
  base.setPath(p + caminho);
  return base;
}

QPushButton* botaoMenu(const QString& texto, kit::Icone icone, kit::EstiloBotao estilo, QWidget* pai) {
  auto* b = kit::botao(texto, estilo, pai);
  // The filled style gets a black icon, the others a white one; the same style also gets the
  // taller button and larger text below.
  const QColor cor = estilo == kit::EstiloBotao::cheio ? QColor(Qt::black) : QColor(Qt::white);
  b->setIcon(kit::icone(icone, cor, 20));
  b->setIconSize(QSize(20, 20));
  b->setMinimumHeight(estilo == kit::EstiloBotao::cheio ? 56 : 46);
  if (estilo == kit::EstiloBotao::cheio)
    b->setStyleSheet(QStringLiteral("font-size: 16px; min-height: 48px;"));
  return b;
}

// Adds an empty horizontal row to the column, which takes ownership of the layout; the caller only
// fills it.
QHBoxLayout* fila(QVBoxLayout* coluna) {
  auto* h = new QHBoxLayout;
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(10);
  coluna->addLayout(h);
  return h;
}

}  // namespace

// An empty function is accepted: abrirNoBrowser then opens nothing and returns false.
void setAbridorUrl(AbridorUrl a) {
  abridor() = std::move(a);
}

// Returns what the opener reports, and false for an invalid or empty address, for a missing opener
// or when something throws. No exception leaves it, so button handlers can call it directly.
bool abrirNoBrowser(const QUrl& url) {
  try {
    if (!url.isValid() || url.isEmpty() || !abridor()) return false;
    return abridor()(url);
  } catch (...) {
    // Opening a page is never worth an error.
    registo::falha(registoUi(), "open page", std::current_exception());
    return false;
  }
}

QUrl paginaLoja() {
  return paginaWeb(QStringLiteral("/shop"));
}
QUrl paginaTermos() {
  return paginaWeb(QStringLiteral("/terms"));
}
QUrl paginaPrivacidade() {
  return paginaWeb(QStringLiteral("/privacy"));
}

void launchShop() {
  abrirNoBrowser(paginaLoja());
}

EcraMenu::EcraMenu(QWidget* pai) : EcraMenu(Sessao::eu(), pai) {}

EcraMenu::EcraMenu(Sessao& sessao, QWidget* pai) : EcraMenu(sessao, Som::eu(), Definicoes::eu(), pai) {}

// The other constructors end up here. The widgets are built before the signal is connected,
// because _atualizar writes to nearly all of them, and the direct call at the end shows the state
// the session already has instead of waiting for its next change.
EcraMenu::EcraMenu(Sessao& sessao, Som& som, Definicoes& definicoes, QWidget* pai)
    : kit::Pagina(pai), _sessao(sessao), _som(som), _definicoes(definicoes) {
  setObjectName(QStringLiteral("pagina"));
  _construir();
  connect(&_sessao, &Sessao::mudou, this, &EcraMenu::_atualizar);
  _atualizar();
}

void EcraMenu::_construir() {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  auto* coluna = new kit::ColunaCentrada(460, 24, this);
  fora->addWidget(coluna);
  // The code below relies on the content widget having a QVBoxLayout; with any other layout the
  // cast would give null.
  auto* v = qobject_cast<QVBoxLayout*>(coluna->conteudo()->layout());
  QWidget* c = coluna->conteudo();
  v->setSpacing(10);
  // Together with the stretch at the end of the column, this keeps the menu vertically centred
  // when there is height to spare.
  v->addStretch(1);

  auto* legenda = ecra::etiqueta(c, 13, 600, kit::cor(kit::cores::secundario), QStringLiteral("TARNHOLT"), 6);
  legenda->setAlignment(Qt::AlignCenter);
  v->addWidget(legenda);

  auto* titulo = ecra::etiqueta(c, 40, 900, kit::cor(kit::cores::primario), QStringLiteral("SKIRMARA"), 2);
  titulo->setObjectName(QStringLiteral("tituloMenu"));
  titulo->setAlignment(Qt::AlignCenter);
  v->addWidget(titulo);

  // The player line keeps to one line whatever the server sends (names and tags come from it), so the
  // buttons below never move: the name gives way first, then the end of the line.
  _jogador = new kit::TextoCortado(QString(), 14, 400, kit::branco(0.6), c);
  _jogador->setObjectName(QStringLiteral("linhaJogador"));
  _jogador->setAlinhamento(Qt::AlignCenter);
  _jogador->setContentsMargins(0, 1, 0, 1);
  v->addWidget(_jogador);
  v->addSpacing(12);

  using kit::EstiloBotao;
  using kit::Icone;
  _online = botaoMenu(QStringLiteral("Play online · 3 vs 3"), Icone::globo, EstiloBotao::cheio, c);
  v->addWidget(_online);
  _treino = botaoMenu(QStringLiteral("Training 3 vs 3 (bots)"), Icone::comando, EstiloBotao::tonal, c);
  v->addWidget(_treino);
  _replays = botaoMenu(QStringLiteral("Replays"), Icone::comando, EstiloBotao::tonal, c);
  _replays->setObjectName(QStringLiteral("botaoReplays"));
  v->addWidget(_replays);

  auto* f3 = fila(v);
  _inventario = botaoMenu(QStringLiteral("Inventory"), Icone::mochila, EstiloBotao::tonal, c);
  _mercado = botaoMenu(QStringLiteral("Market"), Icone::loja, EstiloBotao::tonal, c);
  _liga = botaoMenu(QStringLiteral("League"), Icone::trofeu, EstiloBotao::tonal, c);
  for (auto* b : {_inventario, _mercado, _liga}) f3->addWidget(b, 1);

  // The doubled ampersand shows as one; a single one would be taken by Qt as a keyboard mnemonic.
  // _atualizar replaces this text as soon as the constructor calls it.
  _missoes = botaoMenu(QStringLiteral("Missions && Pass"), Icone::bandeira, EstiloBotao::tonal, c);
  v->addWidget(_missoes);
  _insMissoes = new kit::Insignia(_missoes);

  auto* f5 = fila(v);
  _caixas = botaoMenu(QStringLiteral("Boxes"), Icone::caixa, EstiloBotao::tonal, c);
  _editor = botaoMenu(QStringLiteral("Customize"), Icone::pincel, EstiloBotao::tonal, c);
  f5->addWidget(_caixas, 1);
  f5->addWidget(_editor, 1);
  _insCaixas = new kit::Insignia(_caixas);

  auto* f6 = fila(v);
  _cla = botaoMenu(QStringLiteral("Clan"), Icone::grupo, EstiloBotao::tonal, c);
  _conta = botaoMenu(QStringLiteral("Account"), Icone::pessoa, EstiloBotao::tonal, c);
  f6->addWidget(_cla, 1);
  f6->addWidget(_conta, 1);

  _loja = botaoMenu(QStringLiteral("NFT card shop"), Icone::montra, EstiloBotao::contorno, c);
  v->addWidget(_loja);

  auto* f8 = fila(v);
  _definicoesBotao = botaoMenu(QStringLiteral("Settings"), Icone::engrenagem, EstiloBotao::tonal, c);
  _controlos = botaoMenu(QStringLiteral("Controls"), Icone::teclado, EstiloBotao::tonal, c);
  _sair = botaoMenu(QStringLiteral("Quit"), Icone::sair, EstiloBotao::tonal, c);
  _sair->setToolTip(QStringLiteral("Ctrl+Q"));
  for (auto* b : {_definicoesBotao, _controlos, _sair}) f8->addWidget(b, 1);

  v->addSpacing(6);
  _botoesSom = new detalhe::BotoesSom(_som, c);
  v->addWidget(_botoesSom, 0, Qt::AlignHCenter);

  _ligacao = ecra::etiqueta(c, 12, 400, kit::branco(0.45));
  _ligacao->setObjectName(QStringLiteral("linhaLigacao"));
  _ligacao->setAlignment(Qt::AlignCenter);
  // Keeps the line's height when _atualizar empties its text, so the centred column does not shift
  // as the connection comes and goes.
  _ligacao->setMinimumHeight(18);
  v->addWidget(_ligacao);
  v->addStretch(1);

  // Every screen opens as a page on top of the menu.
  Sessao* s = &_sessao;
  // Online screens are passed as a function, not as a finished page: _irOnline builds the page
  // only after the rules are accepted, and a refusal creates nothing. The session is captured as a
  // pointer copy, so the inner function does not depend on this menu.
  connect(_online, &QPushButton::clicked, this,
          [this, s] { emFundo(_irOnline([s] { return new EcraPreparacao(true, *s); })); });
  // Training skips the rules and needs no profile, so the page is created at once and the button
  // stays enabled while offline.
  connect(_treino, &QPushButton::clicked, this, [this, s] { emFundo(_ir(new EcraPreparacao(false, *s))); });
  connect(_replays, &QPushButton::clicked, this, [this] { emFundo(_ir(new EcraReplays())); });
  connect(_inventario, &QPushButton::clicked, this,
          [this, s] { emFundo(_irOnline([s] { return new EcraInventario(0, *s); })); });
  connect(_mercado, &QPushButton::clicked, this,
          [this, s] { emFundo(_irOnline([s] { return new EcraMercado(*s); })); });
  // League, missions, boxes, editor and account open without the rules dialog. The first three
  // still wait for a profile, since _atualizar disables their buttons without one.
  connect(_liga, &QPushButton::clicked, this, [this, s] { emFundo(_ir(new EcraLiga(*s))); });
  connect(_missoes, &QPushButton::clicked, this, [this, s] { emFundo(_ir(new EcraMissoes(*s))); });
  connect(_caixas, &QPushButton::clicked, this, [this, s] { emFundo(_ir(new EcraCaixas(*s))); });
  connect(_editor, &QPushButton::clicked, this, [this, s] { emFundo(_ir(new EcraEditor(*s))); });
  connect(_cla, &QPushButton::clicked, this,
          [this, s] { emFundo(_irOnline([s] { return new EcraCla(*s); })); });
  connect(_conta, &QPushButton::clicked, this, [this, s] { emFundo(_ir(new EcraConta(*s))); });
  connect(_loja, &QPushButton::clicked, this, [] { launchShop(); });
  connect(_definicoesBotao, &QPushButton::clicked, this,
          [this] { emFundo(_ir(new EcraDefinicoes(_definicoes, _som))); });
  // The bindings are read at the moment of the click, so changes made in the settings show up
  // here.
  connect(_controlos, &QPushButton::clicked, this,
          [this] { emFundo(mostrarControlos(this, _definicoes.valores().atalhos)); });
  // Closes the top-level window rather than ending the application directly, so the window's own
  // close handling still runs.
  connect(_sair, &QPushButton::clicked, this, [this] { window()->close(); });
}

// Redraws everything that depends on the session, from its current state. It keeps nothing from
// the previous run, so each branch has to set both text and colour, or a change such as losing the
// profile would leave the old ones behind.
void EcraMenu::_atualizar() {
  const auto& p = _sessao.perfil();
  const bool temPerfil = p.has_value();
  const auto qs = [](const std::string& t) { return QString::fromStdString(t); };
  if (temPerfil) {
    // Every server text here is cleaned once where it is read (logic/perfil), and numbers come within
    // their ranges, so the line holds no control, no line break and no overflowed count.
    QString antes;
    // The tag goes in front of the name, with its own trailing space: "ABC" gives "[ABC] ".
    // Without a clan or with an empty tag nothing is added, not even brackets.
    if (const auto& cla = p->cla; cla && !cla->tag.empty())
      antes = QStringLiteral("[") + ecra::abreviar(qs(cla->tag), 8) + QStringLiteral("] ");
    QString depois = QStringLiteral(" · Lv ") + QString::number(p->nivel) + QStringLiteral(" · ") +
                     ecra::abreviar(qs(p->liga.nome), 24) + QStringLiteral(" · ") +
                     ecra::textoMoedas(static_cast<double>(p->moeda)) + QStringLiteral(" coins");
    if (p->carteira) depois += QStringLiteral(" · wallet linked");
    // The name is passed apart from the text after and before it, so that the label can shorten it
    // first and keep level, league and coins readable.
    _jogador->setTexto(ecra::abreviar(qs(p->nome), 32), depois, antes);
    _jogador->setCor(kit::branco(0.6));
  } else {
    // Without a profile the line shows the session's error, cleaned and limited to texto::maxErro,
    // or the connecting message when there is no error yet.
    const auto erro = _sessao.erro();
    _jogador->setTexto(erro ? qs(texto::limpar(erro->toStdString(), texto::maxErro))
                            : QStringLiteral("Connecting to the server…"));
    _jogador->setCor(kit::cor(kit::cores::primario));
  }

  // These buttons need a profile. Training, replays, customizing, account, shop, settings,
  // controls and quit are left alone and work without one.
  for (auto* b : {_online, _inventario, _mercado, _liga, _missoes, _caixas, _cla}) b->setEnabled(temPerfil);
  _missoes->setText(ecra::rotuloBotao(temPerfil ? QStringLiteral("Missions & Pass · Level %1").arg(p->nivel)
                                                : QStringLiteral("Missions & Pass")));
  // No count is shown for missions: the badge gets an empty value when there is something to claim
  // and 0 otherwise, which includes having no profile.
  _insMissoes->setValor(temPerfil && p->porReclamar > 0 ? std::nullopt : std::optional<int>(0));
  // A negative count from the server is raised to 0, so -2 is treated like no closed boxes.
  const int fechadas = temPerfil ? std::max(0, p->caixas.fechadas) : 0;
  _insCaixas->setValor(fechadas);

  // The live connection is tested first. A profile without a connection means it was there before,
  // hence "Reconnecting…"; with neither, the line stays empty because the player line above
  // already tells what is going on.
  if (_sessao.ligado()) {
    _ligacao->setText(QStringLiteral("Online"));
    ecra::setCor(_ligacao, kit::cor(kit::cores::verde));
  } else if (temPerfil) {
    _ligacao->setText(QStringLiteral("Reconnecting…"));
    ecra::setCor(_ligacao, kit::branco(0.45));
  } else {
    _ligacao->setText(QString());
  }
}

QCoro::Task<void> EcraMenu::_ir(kit::Pagina* ecra) {
  co_await kit::abrirPagina(this, ecra);
}

// Opens an online screen, asking for the rules first if they were not accepted yet. Each wait can
// outlive the menu, so `self` is checked after it before any member is used. The page is built at
// the very end, so none of the early exits has one to clean up.
QCoro::Task<void> EcraMenu::_irOnline(std::function<kit::Pagina*()> ecra) {
  QPointer<EcraMenu> self(this);
  if (!_sessao.aceitouTermos()) {
    const QStringList linhas = {
        QStringLiteral("• You must be 18 or older to play online, use the chat or the NFT shop."),
        QStringLiteral(
            "• Be respectful: no hate, harassment, sexual content, scams or cheating. Offensive names, "
            "drawings or messages can be hidden and accounts banned."),
        QStringLiteral("• You can report and block any player."),
        QStringLiteral(
            "• NFT cards are game items, not an investment. The game never asks for your recovery phrase."),
        QStringLiteral(
            "• We store your player name, stats, clan, chat messages and linked wallet address. You can "
            "delete your account in Account."),
    };
    auto* d =
        new kit::Dialogo(this, QStringLiteral("Before you play online"), linhas.join(QLatin1Char('\n')));
    d->setObjectName(QStringLiteral("dialogoTermos"));
    d->rotuloTitulo()->setStyleSheet(QStringLiteral("font-size: 19px; font-weight: 700;"));
    d->rotuloTexto()->setTextFormat(Qt::PlainText);
    auto* termos = d->adicionarAcao(QStringLiteral("Terms"), kit::EstiloBotao::texto, std::nullopt);
    auto* privacidade = d->adicionarAcao(QStringLiteral("Privacy"), kit::EstiloBotao::texto, std::nullopt);
    connect(termos, &QPushButton::clicked, d, [] { abrirNoBrowser(paginaTermos()); });
    connect(privacidade, &QPushButton::clicked, d, [] { abrirNoBrowser(paginaPrivacidade()); });
    d->adicionarAcao(QStringLiteral("Not now"), kit::EstiloBotao::contorno, 0);
    d->adicionarAcao(QStringLiteral("I am 18+ and agree"), kit::EstiloBotao::cheio, 1);
    const auto resposta = co_await d->mostrar();
    if (!self) co_return;
    // Only the explicit agreement goes on; 0, or a dialog closed without an answer, ends here and
    // the question comes back at the next try.
    if (resposta != 1) co_return;
    try {
      // The acceptance has to go through before the screen opens. If it fails, the player stays on
      // the menu.
      co_await _sessao.aceitarTermos();
    } catch (const std::exception& e) {
      // The notice needs a living menu that is showing; otherwise the failure passes silently.
      if (auto* eu = self.data(); eu && eu->mostrada()) aviso(eu, e);
      co_return;
    }
    if (!self) co_return;
  }
  // The player may have moved to another page during the waits, and the screen must not open on
  // top of that one.
  if (!mostrada()) co_return;
  co_await _ir(ecra());
}

}  // namespace skirmara
