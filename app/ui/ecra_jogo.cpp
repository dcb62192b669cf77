// The game screen: hosts the match view and lays the match overlays over it.
#include "ui/ecra_jogo.h"
#include "platform/tarefas.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "logic/leitura_json.h"
#include "logic/treino.h"
#include "rede/cliente_sala.h"
#include "ui/ecra_comum.h"
#include "ui/joystick.h"
#include "ui/kit_controles.h"
#include "ui/kit_dialogos.h"
#include "ui/kit_icones.h"
#include "ui/kit_tema.h"
#include "ui/moderacao_ui.h"

namespace skirmara {

namespace {

// Packed as 0xAARRGGBB, all three opaque. They become QColor through QColor::fromRgba, which reads
// the alpha byte as well.
constexpr QRgb laranja = 0xFFF7931A;
constexpr QRgb azul = 0xFF3AA0FF;
constexpr QRgb ouro = 0xFFF1D27A;

QRgb corDe(Equipa e) { return e == Equipa::laranja ? laranja : azul; }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Passes the weight on as the plain number the shared helper takes, and sets no text: callers fill
// the label afterwards.
QLabel* etiqueta(QWidget* pai, double tamanho, QFont::Weight peso, const QColor& cor) {
  return ecra::etiqueta(pai, tamanho, static_cast<int>(peso), cor);
}

using ecra::setCor;
using ecra::setTexto;
using ecra::textoJson;

// An integer field; absent or not a number gives 0.
qint64 inteiroDe(const nlohmann::json& o, std::string_view chave) {
  const nlohmann::json* c = json::campo(o, chave);
  if (!c || !c->is_number()) return 0;
  if (c->is_number_float()) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    // NaN and infinity are caught first because llround has no meaningful result for them.
    const double d = c->get<double>();
    return std::isfinite(d) ? static_cast<qint64>(std::llround(d)) : 0;
  }
  // When json::inteiro yields no value, the field counts as 0, like an absent one.
  if (auto i = json::inteiro(*c)) return *i;
  return 0;
}

// The pixmap and the label share one size, so the icon is neither scaled nor cropped and the row
// keeps its width whatever the text beside it does.
QLabel* iconeLabel(kit::Icone i, const QColor& cor, int tamanho, QWidget* pai) {
  auto* l = new QLabel(pai);
  l->setPixmap(kit::icone(i, cor, tamanho).pixmap(tamanho, tamanho));
  l->setFixedSize(tamanho, tamanho);
  return l;
}

// A page that scrolls vertically around one centred column at most `largura` wide. The column is
// returned; the scroll area takes ownership of it.
QWidget* colunaCentrada(QWidget* pagina, int largura) {
  auto* fora = new QVBoxLayout(pagina);
  fora->setContentsMargins(16, 16, 16, 16);
  auto* rolar = new QScrollArea(pagina);
  // Lets the scroll area stretch its content to the viewport width; without it the side stretches
  // below would have no spare room to centre the column with.
  rolar->setWidgetResizable(true);
  rolar->setFrameShape(QFrame::NoFrame);
  rolar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fora->addWidget(rolar);
  // Created without a parent because setWidget further down takes ownership of it; the column
  // belongs to it and so goes away with it.
  auto* centro = new QWidget;
  auto* ch = new QHBoxLayout(centro);
  ch->setContentsMargins(0, 0, 0, 0);
  auto* coluna = new QWidget(centro);
  coluna->setMaximumWidth(largura);
  ch->addStretch(1);
  // The weight of 100 against 1 and 1 gives the column nearly the whole width until it reaches its
  // maximum; what is left is then split evenly. With a limit of 480 in a viewport of 1000, about
  // 260 stays free on each side.
  ch->addWidget(coluna, 100);
  ch->addStretch(1);
  rolar->setWidget(centro);
  return coluna;
}

}  // namespace

QString relogioPartida(double segundos) {
  // Rounding up keeps the clock off 0:00 until the time has really run out: 0.3 seconds still
  // reads 0:01. Negative times are clamped to 0.
  const int s = std::max(0, static_cast<int>(std::ceil(segundos)));
  // The seconds are padded to two digits, so 125 reads 2:05.
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The pointers refer to the elements inside partida.soldados, so the list must be used before that
// container changes or goes away.
std::vector<const Soldado*> ordemFinal(const Partida& partida) {
  std::vector<const Soldado*> r;
  for (const auto& s : partida.soldados) r.push_back(&s);
  // Soldiers with kills/deaths of 5/2, 5/1 and 7/9 come out as 7/9, 5/1, 5/2. The sort is stable,
  // so equal soldiers don't swap places.
  std::stable_sort(r.begin(), r.end(), [](const Soldado* a, const Soldado* b) {
    if (a->abates != b->abates) return a->abates > b->abates;
    return a->mortes < b->mortes;
  });
  return r;
}

// ------------------------------------------------------------------------------------------ _Placar

_Placar::_Placar(QWidget* ecra) : QObject(ecra) {
  // The scoreboard is no widget itself: its parts are direct children of the screen, so dispor can
  // place each one separately and EcraJogo::_empilhar can raise the exit button by itself.
  _sair = kit::botaoIcone(kit::Icone::fechar, QStringLiteral("Exit"), ecra);
  _sair->setObjectName(QStringLiteral("sairJogo"));
  _sair->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0,0,0,110); }"
                                      "QPushButton:hover { background: rgba(255,255,255,40); }"));
  connect(_sair, &QPushButton::clicked, this, &_Placar::saiu);

  auto* caixa = new kit::Superficie(ecra, 0xD90C0C0C, 12);
  caixa->setBorda(kit::branco(0.08));
  // Clicks on the score box must reach the match view below it, otherwise aiming and shooting
  // would stop there. The feed and the stats line get the same attribute.
  caixa->setAttribute(Qt::WA_TransparentForMouseEvents);
  _caixa = caixa;
  auto* h = new QHBoxLayout(caixa);
  h->setContentsMargins(18, 4, 18, 6);
  h->setSpacing(18);
  _laranja = etiqueta(caixa, 30, QFont::Black, QColor::fromRgba(laranja));
  _azul = etiqueta(caixa, 30, QFont::Black, QColor::fromRgba(azul));
  auto* meio = new QVBoxLayout;
  meio->setSpacing(0);
  _relogio = etiqueta(caixa, 18, QFont::Bold, Qt::white);
  _relogio->setAlignment(Qt::AlignCenter);
  auto* meta = etiqueta(caixa, 10, QFont::Normal, kit::branco(0.5));
  meta->setText(QStringLiteral("first to 20 kills"));
  meta->setAlignment(Qt::AlignCenter);
  meio->addWidget(_relogio);
  meio->addWidget(meta);
  _laranja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Equal minimum widths on both sides keep the clock in the middle of the box while both scores
  // fit in them, for example 9 against 10.
  _laranja->setMinimumWidth(36);
  _azul->setMinimumWidth(36);
  h->addWidget(_laranja);
  h->addLayout(meio);
  h->addWidget(_azul);

  _feed = new QWidget(ecra);
  _feed->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* v = new QVBoxLayout(_feed);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  // The four rows are built once and reused; atualizar only changes their texts, colours and
  // visibility. Raising the number here also means raising the limit of 4 there.
  for (int i = 0; i < 4; ++i) {
    auto* linha = new QWidget(_feed);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(0);
    // Pushes the row's content to the right, so that short lines end at the same edge as long
    // ones.
    lh->addStretch(1);
    // A dim backing keeps the team colours readable on the bright desert floor.
    auto* fundo = new kit::Superficie(linha, 0x8C0C0C0C, 6);
    auto* fh = new QHBoxLayout(fundo);
    fh->setContentsMargins(8, 1, 8, 2);
    fh->setSpacing(0);
    auto* autor = etiqueta(fundo, 13, QFont::Bold, Qt::white);
    auto* x = etiqueta(fundo, 13, QFont::Normal, kit::branco(0.5));
    x->setText(QStringLiteral("  ✕  "));
    auto* vitima = etiqueta(fundo, 13, QFont::Bold, Qt::white);
    fh->addWidget(autor);
    fh->addWidget(x);
    fh->addWidget(vitima);
    lh->addWidget(fundo);
    v->addWidget(linha);
    linha->hide();
    // Kept in top-to-bottom order, which atualizar and linhasAbates both rely on.
    _linhas.push_back({linha, autor, vitima});
  }

  _stats = etiqueta(ecra, 14, QFont::Bold, QColor::fromRgba(ouro));
  _stats->setAttribute(Qt::WA_TransparentForMouseEvents);
  _stats->setAlignment(Qt::AlignCenter);
  _stats->hide();
}

void _Placar::atualizar(const Partida& partida) {
  // The count test comes first because at() throws for a team with no entry in the map; such a
  // team shows 0.
  setTexto(_laranja, QString::number(partida.placar.count(Equipa::laranja) ? partida.placar.at(Equipa::laranja) : 0));
  setTexto(_azul, QString::number(partida.placar.count(Equipa::azul) ? partida.placar.at(Equipa::azul) : 0));
  setTexto(_relogio, relogioPartida(partida.tempoRestante));

  const auto& abates = partida.ultimosAbates;
  const std::size_t n = std::min<std::size_t>(4, abates.size());
  for (std::size_t i = 0; i < _linhas.size(); ++i) {
    auto& l = _linhas[i];
    if (i < n) {
      // Reads the list from its end, so the last entry lands in the top row. With 6 entries, row 0
      // shows index 5 and row 3 shows index 2; indexes 0 and 1 are not shown.
      const Abate& a = *abates[abates.size() - 1 - i];
      setTexto(l.autor, qs(a.autor));
      setTexto(l.vitima, qs(a.vitima));
      setCor(l.autor, QColor::fromRgba(corDe(a.equipa)));
      // The entry holds one team, the one that colours the killer; the victim gets the colour of
      // the other.
      setCor(l.vitima, QColor::fromRgba(corDe(a.equipa == Equipa::laranja ? Equipa::azul : Equipa::laranja)));
      l.linha->show();
    } else {
      l.linha->hide();
    }
  }

  // A match may have no own player, in which case there are no stats to show.
  if (const Soldado* eu = partida.jogador()) {
    setTexto(_stats, QStringLiteral("Kills %1 · Deaths %2").arg(eu->abates).arg(eu->mortes));
    _stats->show();
  } else {
    _stats->hide();
  }
}

// Works only from the area given and the current texts. Each box is resized before it is moved,
// because its position is worked out from its new width.
void _Placar::dispor(const QRect& area) {
  _sair->move(area.topLeft());
  _caixa->adjustSize();
  _caixa->move(area.center().x() - _caixa->width() / 2, area.top());
  _feed->adjustSize();
  // QRect::right() is left + width - 1, hence the + 1. For an area starting at 8 and 784 wide,
  // right() is 791; a feed 200 wide goes to x = 592 and fills up to 791 exactly. The bottom edge
  // of the stats line is handled the same way.
  _feed->move(area.right() - _feed->width() + 1, area.top());
  _stats->adjustSize();
  _stats->move(area.center().x() - _stats->width() / 2, area.bottom() - _stats->height() + 1);
}

QString _Placar::textoRelogio() const { return _relogio->text(); }
QString _Placar::textoPlacar() const { return _laranja->text() + QStringLiteral(" – ") + _azul->text(); }

std::vector<QString> _Placar::linhasAbates() const {
  std::vector<QString> r;
  // isHidden looks at the row's own flag, so the result is the same even when the screen around it
  // is not on display.
  for (const auto& l : _linhas)
    if (!l.linha->isHidden()) r.push_back(l.autor->text() + QStringLiteral("  ✕  ") + l.vitima->text());
  return r;
}

QString _Placar::textoEstatisticas() const { return _stats->isHidden() ? QString() : _stats->text(); }

// ---------------------------------------------------------------------------------------- _Tutorial

_Tutorial::_Tutorial(bool toque, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("tutorial"));
  auto* cartao = colunaCentrada(this, 480);
  auto* v = new QVBoxLayout(cartao);
  v->setContentsMargins(8, 8, 8, 8);
  v->setSpacing(14);
  v->addStretch(1);

  auto* titulo = ecra::etiqueta(cartao, 30, QFont::Black, QColor::fromRgba(laranja), QStringLiteral("HOW TO PLAY"), 6);
  titulo->setAlignment(Qt::AlignCenter);
  v->addWidget(titulo);
  v->addSpacing(6);

  // Only the first two lines depend on the input mode. The kill goal, match length and respawn
  // time are fixed text here, not read from the match, so they have to be changed together with
  // the rules.
  const std::vector<std::pair<kit::Icone, QString>> linhas = {
      {kit::Icone::mover, toque ? QStringLiteral("Left stick: move") : QStringLiteral("W A S D: move")},
      {kit::Icone::alvo, toque ? QStringLiteral("Right stick: aim — push it further to shoot")
                               : QStringLiteral("Mouse: aim · click or Space: shoot")},
      {kit::Icone::escudo, QStringLiteral("You are the soldier with the gold ring. Your team is orange.")},
      {kit::Icone::trofeu, QStringLiteral("First team to 20 kills (or the most kills in 3 minutes) wins.")},
      {kit::Icone::atualizar, QStringLiteral("If you die you come back after 3 seconds, protected for a moment.")},
      {kit::Icone::mochila,
       QStringLiteral("Cards and items in your Inventory change your soldier: class, weapon and gear.")},
  };
  for (const auto& [ic, texto] : linhas) {
    auto* linha = new QWidget(cartao);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    h->addWidget(iconeLabel(ic, QColor::fromRgba(ouro), 24, linha), 0, Qt::AlignTop);
    auto* t = etiqueta(linha, 16, QFont::Normal, Qt::white);
    t->setText(texto);
    t->setWordWrap(true);
    t->setObjectName(QStringLiteral("linhaTutorial"));
    h->addWidget(t, 1);
    v->addWidget(linha);
  }
  v->addSpacing(10);
  _botao = kit::botao(QStringLiteral("Let's go"), kit::EstiloBotao::cheio, cartao);
  _botao->setObjectName(QStringLiteral("vamos"));
  _botao->setIcon(kit::icone(kit::Icone::play, Qt::black, 22));
  _botao->setIconSize(QSize(22, 22));
  _botao->setMinimumHeight(52);
  _botao->setMinimumWidth(220);
  _botao->setStyleSheet(QStringLiteral("font-size: 18px; min-height: 50px;"));
  v->addWidget(_botao, 0, Qt::AlignHCenter);
  v->addStretch(1);
  // The card only reports the click; EcraJogo hides it and lets the match run.
  connect(_botao, &QPushButton::clicked, this, &_Tutorial::fechado);
}

void _Tutorial::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Alpha 191 of 255 is about 75 % black: the paused match stays faintly visible behind the card.
  p.fillRect(rect(), QColor(0, 0, 0, 191));
}

// ------------------------------------------------------------------------------------------- _Aviso

_Aviso::_Aviso(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("avisoLigacao"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(10);
  v->addStretch(1);
  _titulo = etiqueta(this, 34, QFont::Black, QColor::fromRgba(laranja));
  _titulo->setAlignment(Qt::AlignCenter);
  _linha = etiqueta(this, 16, QFont::Normal, kit::branco(0.7));
  _linha->setAlignment(Qt::AlignCenter);
  _linha->setWordWrap(true);
  v->addWidget(_titulo);
  v->addWidget(_linha);
  v->addSpacing(8);
  _voltar = kit::botao(QStringLiteral("Back"), kit::EstiloBotao::contorno, this);
  _voltar->setObjectName(QStringLiteral("voltarAviso"));
  _voltar->setMinimumWidth(140);
  v->addWidget(_voltar, 0, Qt::AlignHCenter);
  v->addStretch(1);
  // Hidden from the start; atualizar shows it only in the phase "erro".
  _voltar->hide();
  connect(_voltar, &QPushButton::clicked, this, &_Aviso::voltou);
}

// Turns the source's phase into texts. EcraJogo calls it on each refresh while the notice is due,
// so the countdown number and the texts follow the source without any signal.
void _Aviso::atualizar(const FonteOnline& fonte) {
  const std::string f = fonte.fase();
  QString titulo, linha;
  if (f == "liga") {
    titulo = QStringLiteral("Connecting…");
    linha = QStringLiteral("Joining the match");
  } else if (f == "espera") {
    titulo = QStringLiteral("Waiting for players…");
    linha = QStringLiteral("Empty places are filled with bots");
  } else if (f == "contagem") {
    titulo = QString::number(fonte.contagem());
    linha = QStringLiteral("Get ready");
  } else if (f == "religa") {
    titulo = QStringLiteral("Reconnecting…");
    linha = QStringLiteral("Your player keeps playing as a bot until you are back");
  } else {
    // Takes "erro" and any phase not named above. The source's own error text is preferred, with a
    // general one when it has none.
    titulo = QStringLiteral("Disconnected");
    linha = fonte.erro() ? *fonte.erro() : QStringLiteral("Connection lost.");
  }
  setTexto(_titulo, titulo);
  setTexto(_linha, linha);
  _voltar->setVisible(f == "erro");
  // While waiting, the exit under the notice stays reachable; once it is final, "Back" is the way out.
  setAttribute(Qt::WA_TransparentForMouseEvents, f != "erro");
}

QString _Aviso::titulo() const { return _titulo->text(); }
QString _Aviso::linha() const { return _linha->text(); }

void _Aviso::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 170));
}

// -------------------------------------------------------------------------------- _ProgressoCaixas

QString _ProgressoCaixas::titulo(const nlohmann::json& c) {
  // The tests are in order of priority and the first that holds wins: a match that both counts and
  // earns a box shows only the box line, not the progress.
  if (json::flag(c, "novaCaixa")) return QStringLiteral("You earned a box! Open it in Boxes.");
  if (json::flag(c, "limiteDiario")) return QStringLiteral("Daily box limit reached — more boxes tomorrow.");
  // With progresso 2 and partidasPorCaixa 5 this reads "Box progress: 2 / 5 matches". A missing
  // number shows as 0.
  if (json::flag(c, "valida"))
    return QStringLiteral("Box progress: %1 / %2 matches")
        .arg(inteiroDe(c, "progresso"))
        .arg(inteiroDe(c, "partidasPorCaixa"));
  return QStringLiteral("This match did not count (stay until the end and get 2 kills or 100 damage).");
}

QString _ProgressoCaixas::recompensa(const nlohmann::json& c) {
  QStringList partes;
  const qint64 moeda = inteiroDe(c, "moeda");
  // Zero coins, or a missing field, adds no part.
  if (moeda > 0) partes << QStringLiteral("+%1 coins").arg(moeda);
  const qint64 rp = inteiroDe(c, "rp");
  // RP can go down, so only zero is left out. A negative number brings its own minus sign: 12
  // gives "+12 RP" and -8 gives "-8 RP".
  if (rp != 0) partes << (rp > 0 ? QStringLiteral("+%1 RP").arg(rp) : QStringLiteral("%1 RP").arg(rp));
  // An explicit JSON null is treated like a missing field: no league part.
  if (const auto* liga = json::campo(c, "liga"); liga && !liga->is_null()) {
    const auto* mult = json::campo(c, "multiplicador");
    partes << textoJson(*liga) + QStringLiteral(" league ×") + (mult ? textoJson(*mult) : QString());
  }
  if (const auto* xp = json::campo(c, "xp"); xp && xp->is_number() && xp->get<double>() > 0)
    partes << QStringLiteral("+") + textoJson(*xp) + QStringLiteral(" XP");
  // The separator appears only between parts that exist: 50 coins and -8 RP give "+50 coins · -8
  // RP". With no parts the result is empty, and the constructor then adds no line for it.
  return partes.join(QStringLiteral(" · "));
}

_ProgressoCaixas::_ProgressoCaixas(const nlohmann::json& c, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("progressoCaixas"));
  // Stored because paintEvent needs it later for the border; the JSON is not kept.
  _nova = json::flag(c, "novaCaixa");
  const QColor corIcone = _nova ? QColor::fromRgba(ouro) : kit::branco(0.45);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(16, 14, 16, 14);
  h->setSpacing(14);
  h->addWidget(iconeLabel(kit::Icone::caixa, corIcone, 34, this), 0, Qt::AlignTop);
  auto* v = new QVBoxLayout;
  v->setSpacing(6);
  h->addLayout(v, 1);

  // Adds each text to the layout and to _rotulos in the same step, so that linhas() gives the
  // texts in the order shown. The captures are references to locals, so it must not be kept beyond
  // this constructor.
  auto junta = [&](const QString& texto, double tamanho, QFont::Weight peso, const QColor& cor) {
    auto* l = etiqueta(this, tamanho, peso, cor);
    l->setText(texto);
    l->setWordWrap(true);
    v->addWidget(l);
    _rotulos.push_back(l);
  };
  junta(titulo(c), 15, QFont::DemiBold, Qt::white);
  if (const QString r = recompensa(c); !r.isEmpty()) junta(r, 15, QFont::Bold, QColor::fromRgba(ouro));
  if (json::flag(c, "subiuNivel")) {
    const auto* nivel = json::campo(c, "nivel");
    junta(QStringLiteral("LEVEL UP! You are now level ") + (nivel ? textoJson(*nivel) : QString()), 15, QFont::Black,
          QColor::fromRgba(laranja));
  }
  // A missing list, or a field that is not an array, simply gives no mission lines.
  if (const auto* missoes = json::campo(c, "missoes"); missoes && missoes->is_array()) {
    for (const auto& m : *missoes) {
      // Only missions completed just now are announced; the others in the list are passed over.
      if (!json::flag(m, "acabouDeCompletar")) continue;
      const auto* nome = json::campo(m, "nome");
      junta(QStringLiteral("Mission complete: ") + (nome ? textoJson(*nome) : QString()) +
                QStringLiteral(" — claim it in Missions"),
            13, QFont::Normal, kit::branco(0.6));
    }
  }
}

QStringList _ProgressoCaixas::linhas() const {
  QStringList r;
  for (auto* l : _rotulos) r << l->text();
  return r;
}

void _ProgressoCaixas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x15, 0x15, 0x15));
  p.setPen(QPen(_nova ? QColor::fromRgba(ouro) : kit::branco(0.25), _nova ? 2 : 1));
  // The pen is centred on the outline, so a 2 px border reaches 1 px beyond it. The inset of 1
  // keeps that half inside the widget, where it would otherwise be clipped.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

// ------------------------------------------------------------------------------------- _FimPartida

_FimPartida::_FimPartida(const Partida& partida, const FonteOnline* online, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("fimPartida"));
  auto* col = colunaCentrada(this, 520);
  auto* v = new QVBoxLayout(col);
  v->setSpacing(8);
  // Together with the stretch at the end, this centres the content vertically while it fits; when
  // it is taller, the scroll area takes over.
  v->addStretch(1);

  const Soldado* eu = partida.jogador();
  QString titulo;
  QColor corTitulo = Qt::white;
  // No winner means a draw and leaves the title white.
  if (!partida.vencedor) {
    titulo = QStringLiteral("Draw");
  } else {
    titulo = eu && eu->equipa == *partida.vencedor ? QStringLiteral("Victory!") : QStringLiteral("Defeat");
    // The colour is the winning team's, not the player's: an orange player who loses reads
    // "Defeat" in blue.
    corTitulo = QColor::fromRgba(corDe(*partida.vencedor));
  }
  _titulo = etiqueta(col, 44, QFont::Black, corTitulo);
  _titulo->setText(titulo);
  _titulo->setAlignment(Qt::AlignCenter);
  v->addWidget(_titulo);

  const int pl = partida.placar.count(Equipa::laranja) ? partida.placar.at(Equipa::laranja) : 0;
  const int pa = partida.placar.count(Equipa::azul) ? partida.placar.at(Equipa::azul) : 0;
  auto* placar = new QWidget(col);
  auto* ph = new QHBoxLayout(placar);
  ph->setContentsMargins(0, 0, 0, 0);
  ph->setSpacing(0);
  ph->addStretch(1);
  auto* l1 = etiqueta(placar, 26, QFont::Black, QColor::fromRgba(laranja));
  l1->setText(QString::number(pl));
  auto* tr = etiqueta(placar, 26, QFont::Bold, kit::branco(0.6));
  tr->setText(QStringLiteral("  –  "));
  auto* l2 = etiqueta(placar, 26, QFont::Black, QColor::fromRgba(azul));
  l2->setText(QString::number(pa));
  l1->setObjectName(QStringLiteral("placarFinal"));
  ph->addWidget(l1);
  ph->addWidget(tr);
  ph->addWidget(l2);
  ph->addStretch(1);
  v->addWidget(placar);
  v->addSpacing(8);

  const auto ordem = ordemFinal(partida);
  for (std::size_t i = 0; i < ordem.size(); ++i) {
    const Soldado& s = *ordem[i];
    auto* linha = new QWidget(col);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(8);
    lh->addStretch(1);
    // The first place alone is not enough: in a match without kills nobody is marked MVP.
    if (i == 0 && s.abates >= 1) {
      auto* mvp = etiqueta(linha, 12, QFont::Black, QColor::fromRgba(ouro));
      mvp->setText(QStringLiteral("MVP"));
      mvp->setObjectName(QStringLiteral("mvp"));
      lh->addWidget(mvp);
    }
    // Compared by address, so a soldier who shares the player's name is not taken for the player.
    // When there is no own player, eu is null and no line matches.
    const bool meu = &s == eu;
    // The clan tag is optional. With tag ABC, 5 kills and 2 deaths, the line reads "[ABC] name   5
    // / 2".
    QString texto = s.cla ? QStringLiteral("[") + qs(*s.cla) + QStringLiteral("] ") : QString();
    texto += qs(s.nome) + QStringLiteral("   ") + QString::number(s.abates) + QStringLiteral(" / ") +
             QString::number(s.mortes);
    auto* t = etiqueta(linha, 16, meu ? QFont::Black : QFont::Normal, QColor::fromRgba(corDe(s.equipa)));
    t->setText(texto);
    lh->addWidget(t);
    _linhas.push_back(t);
    // A menu needs an online match and a player id, and the player never gets one for themselves.
    // _comMenu records the soldier's id, not the row number.
    if (online && s.jid && !meu) {
      auto* m = new MenuJogador(*s.jid, qs(s.nome), s.cos.has_value(), linha);
      lh->addWidget(m);
      _comMenu.push_back(s.id);
    }
    lh->addStretch(1);
    v->addWidget(linha);
  }

  // Training passes a null source here. Without a result, or without a "caixas" object in it, no
  // panel is made and progresso() stays null, so its users have to test it.
  if (online && online->resultado()) {
    if (const auto* c = json::campo(*online->resultado(), "caixas"); c && c->is_object()) {
      v->addSpacing(10);
      _progresso = new _ProgressoCaixas(*c, col);
      v->addWidget(_progresso);
    }
  }

  v->addSpacing(14);
  auto* botoes = new QHBoxLayout;
  botoes->setSpacing(12);
  botoes->addStretch(1);
  _outraVez = kit::botao(QStringLiteral("Play again"), kit::EstiloBotao::cheio, col);
  _outraVez->setObjectName(QStringLiteral("outraVez"));
  _menu = kit::botao(QStringLiteral("Menu"), kit::EstiloBotao::contorno, col);
  _menu->setObjectName(QStringLiteral("paraMenu"));
  _outraVez->setMinimumWidth(150);
  _menu->setMinimumWidth(150);
  botoes->addWidget(_outraVez);
  botoes->addWidget(_menu);
  botoes->addStretch(1);
  v->addLayout(botoes);
  v->addStretch(1);

  connect(_outraVez, &QPushButton::clicked, this, &_FimPartida::outra);
  connect(_menu, &QPushButton::clicked, this, &_FimPartida::paraMenu);
}

QString _FimPartida::titulo() const { return _titulo->text(); }

QStringList _FimPartida::linhas() const {
  QStringList r;
  for (std::size_t i = 0; i < _linhas.size(); ++i) {
    // The MVP mark is a separate label in the same row, so it is looked up by object name through
    // the row widget. Only the first row can have one, which is why the others are not searched.
    const bool mvp = i == 0 && _linhas[i]->parentWidget()->findChild<QLabel*>(QStringLiteral("mvp"));
    r << (mvp ? QStringLiteral("MVP ") : QString()) + _linhas[i]->text();
  }
  return r;
}

void _FimPartida::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 222));
}

// ---------------------------------------------------------------------------------------- EcraJogo

EcraJogo::EcraJogo(std::unique_ptr<FonteJogo> fonte, Relogio& relogio, QWidget* pai)
    : kit::Pagina(pai), _fonte(std::move(fonte)) {
  setObjectName(QStringLiteral("pagina"));
  // Both are borrowed views of the object _fonte owns, and a null pointer means the source is not
  // of that kind. The rest of the class picks its training or online behaviour by testing them.
  _treino = dynamic_cast<FonteTreino*>(_fonte.get());
  _online = dynamic_cast<FonteOnline*>(_fonte.get());

  // 1. The game object, in mouse mode on the desktop.
  _jogo = std::make_unique<SkirmaraGame>(*_fonte);
  _jogo->toque = _toque;

  // The view keeps using the game object it is given, so it has to go before _jogo does; the
  // destructor sees to that.
  _vista = new AnfitriaoJogo(*_jogo, this);
  _vista->setObjectName(QStringLiteral("vistaJogo"));
  if (!_toque) _vista->setCursor(Qt::BlankCursor);
  connect(_vista, &AnfitriaoJogo::ratoMovido, this, [this](QPointF p) { _jogo->rato = V2{p.x(), p.y()}; });
  connect(_vista, &AnfitriaoJogo::ratoPremido, this, [this](QPointF p) {
    // The position is set before the button flag, so the press counts at the point clicked and not
    // where the pointer was last reported.
    _jogo->rato = V2{p.x(), p.y()};
    _jogo->ratoPremido = true;
  });
  connect(_vista, &AnfitriaoJogo::ratoLargado, this, [this](QPointF) { _jogo->ratoPremido = false; });
  // The held keys are read by the view: whoever focuses the page focuses it.
  setFocusProxy(_vista);
  // The view holds the focus and gets key presses first, so Escape has to be caught there; see
  // eventFilter.
  _vista->installEventFilter(this);

  if (_toque) {
    auto* mover = new Joystick(QStringLiteral("Move"), this);
    mover->aoMudar = [this](V2 v) { _jogo->movimentoToque = v; };
    auto* mirar = new Joystick(QStringLiteral("Aim and shoot"), this);
    mirar->aoMudar = [this](V2 v) { _jogo->miraToque = v; };
    // The order matters: _dispor gives the first stick the left half and the second the right
    // half.
    _sticks = {mover, mirar};
  }

  _placar = new _Placar(this);
  connect(_placar, &_Placar::saiu, this, &EcraJogo::_sairFundo);

  _modo = etiqueta(this, 12, QFont::Normal, kit::branco(0.5));
  _modo->setObjectName(QStringLiteral("rotuloModo"));
  _modo->setAttribute(Qt::WA_TransparentForMouseEvents);
  _dica = etiqueta(this, 12, QFont::Normal, kit::branco(0.45));
  _dica->setText(QStringLiteral("WASD move · mouse aim · click/space shoot"));
  _dica->setAttribute(Qt::WA_TransparentForMouseEvents);
  _dica->setVisible(!_toque);

  // 2. The tutorial match waits under its card.
  _tutorialAberto = _treino && _treino->config().tutorial;
  _jogo->setPausado(_tutorialAberto);
  // Created for every kind of match and only shown when needed, so _tutorial needs no null test.
  // _aviso, in contrast, exists only for online matches.
  _tutorial = new _Tutorial(_toque, this);
  _tutorial->setVisible(_tutorialAberto);
  connect(_tutorial, &_Tutorial::fechado, this, [this] {
    // Cleared before atualizar is called, because that sets the card's visibility from this flag
    // and would otherwise keep it open.
    _tutorialAberto = false;
    _jogo->setPausado(false);
    atualizar();
    // The click left the focus on the card's button; without this the movement keys would not
    // reach the view.
    _vista->setFocus();
  });

  if (_online) {
    _aviso = new _Aviso(this);
    _aviso->hide();
    connect(_aviso, &_Aviso::voltou, this, [this] { _fecharUmaVez(); });
  }

  _renascer = etiqueta(this, 34, QFont::Bold, Qt::white);
  _renascer->setObjectName(QStringLiteral("renascer"));
  _renascer->setAttribute(Qt::WA_TransparentForMouseEvents);
  _renascer->setAlignment(Qt::AlignCenter);
  auto* sombra = new QGraphicsDropShadowEffect(_renascer);
  sombra->setBlurRadius(12);
  sombra->setOffset(0, 2);
  sombra->setColor(QColor(0, 0, 0, 200));
  _renascer->setGraphicsEffect(sombra);
  _renascer->hide();

  // 3. Overlays read the match directly; this is their only refresh.
  _relogio = new Temporizador(this, relogio);
  connect(_relogio, &Temporizador::disparou, this, &EcraJogo::atualizar);
  _relogio->iniciar(100, true);

  _empilhar();
  atualizar();
  _vista->setFocus();
}

EcraJogo::~EcraJogo() {
  // Stopped first so that no tick runs atualizar on a half-dismantled screen. Left to Qt, the view
  // would be deleted as a child by the base class, after the members and thus the game object are
  // gone. _jogo is declared after _fonte and is destroyed before it, so the source outlives the
  // game built on it.
  _relogio->parar();
  // The view calls the game object on its way out: let it go while both still exist.
  delete _vista;
  _vista = nullptr;
  _fonte->fechar();
}

void EcraJogo::atualizar() {
  // While the page is not shown nothing is refreshed; the timer keeps running, and a later tick
  // brings the overlays up to date.
  if (!mostrada()) return;
  Partida& p = _fonte->partida();
  _placar->atualizar(p);
  setTexto(_modo, QString::fromStdString(_fonte->rotuloModo()));
  _tutorial->setVisible(_tutorialAberto);

  const std::string fase = _fonte->fase();
  if (_aviso) {
    // The notice covers every phase outside play except "fim", where the end screen takes over.
    const bool mostrar = fase != "jogo" && fase != "fim";
    // Texts are set before the notice becomes visible, so it never appears with those of an
    // earlier phase.
    if (mostrar) _aviso->atualizar(*_online);
    _aviso->setVisible(mostrar);
  }

  const Soldado* eu = p.jogador();
  // Training counts whatever its phase says; online it must be "jogo", so that the countdown does
  // not lie over the connection notice, which is stacked below it.
  const bool aRenascer = eu && eu->vida <= 0 && p.estado == EstadoPartida::aJogar && (_treino || fase == "jogo");
  if (aRenascer) {
    // Rounded up like the clock: 2.3 seconds left shows 3, and a value below zero shows 0.
    const int s = std::max(0, static_cast<int>(std::ceil(eu->renascerEm)));
    setTexto(_renascer, QStringLiteral("Respawning in %1…").arg(s));
  }
  _renascer->setVisible(aRenascer);

  const bool terminada = p.estado == EstadoPartida::terminada;
  // The end screen copies score and rows when it is built. Testing _fim keeps the following ticks
  // from building another one every 100 ms.
  if (terminada && !_fim) {
    _fim = new _FimPartida(p, _online, this);
    connect(_fim, &_FimPartida::outra, this, &EcraJogo::_outra);
    connect(_fim, &_FimPartida::paraMenu, this, [this] { _fecharUmaVez(); });
    // _dispor places the overlays only on a resize, so a layer added in between has to get its
    // size here.
    _fim->setGeometry(rect());
    _fim->show();
    _empilhar();
  } else if (!terminada && _fim) {
    // "Play again" in training leads here from inside the end screen's own signal, so deleting it
    // directly would destroy the sender while it is still emitting. It is hidden now, freed later
    // by the event loop, and the pointer cleared so that the next end can build a new one.
    _fim->hide();
    _fim->deleteLater();
    _fim = nullptr;
  }
  // Texts that change size move their boxes; unchanged geometry costs nothing.
  _placar->dispor(rect().adjusted(8, 8, -8, -8));
  _modo->adjustSize();
}

// Training restarts on the same page, while any other source closes it with the result "outra" and
// leaves the next match to whoever opened the page.
void EcraJogo::_outra() {
  if (_treino) {
    _treino->novaPartida();
    _jogo->reiniciar();
    // The new match is no longer finished, so this refresh also removes the end screen at once
    // instead of at the next tick.
    atualizar();
    _vista->setFocus();
  } else {
    _fecharUmaVez(QStringLiteral("outra"));
  }
}

void EcraJogo::_dispor() {
  const QRect r = rect();
  _vista->setGeometry(r);
  // The sticks exist only in touch mode; otherwise the list is empty.
  if (_sticks.size() == 2) {
    const int topo = 80;
    _sticks[0]->setGeometry(0, topo, r.width() / 2, r.height() - topo);
    // The right half takes the remainder so that an odd width leaves no gap: 801 is split into 400
    // and 401.
    _sticks[1]->setGeometry(r.width() / 2, topo, r.width() - r.width() / 2, r.height() - topo);
  }
  _placar->dispor(r.adjusted(8, 8, -8, -8));
  _modo->adjustSize();
  _modo->move(12, 64);
  _dica->adjustSize();
  _dica->move(12, r.height() - _dica->height() - 12);
  _tutorial->setGeometry(r);
  if (_aviso) _aviso->setGeometry(r);
  // A band 80 high around the middle: in a window 600 high it runs from 260 to 340, and the label
  // centres its text in it.
  _renascer->setGeometry(0, r.height() / 2 - 40, r.width(), 80);
  if (_fim) _fim->setGeometry(r);
}

// From bottom to top: exit button, tutorial, notice, respawn text, end screen. The exit button
// thus lies under the notice and can be clicked only while the notice lets the mouse through. A
// new overlay needs its place in this order.
void EcraJogo::_empilhar() {
  // Later layers lie above earlier ones. Only when a layer is added: restacking repaints the view.
  _placar->sair()->raise();
  _tutorial->raise();
  if (_aviso) _aviso->raise();
  _renascer->raise();
  if (_fim) _fim->raise();
}

void EcraJogo::resizeEvent(QResizeEvent* e) {
  kit::Pagina::resizeEvent(e);
  _dispor();
}

// Handles Escape when the page itself receives the key; while the view has the focus, eventFilter
// has already dealt with it.
void EcraJogo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    _sairFundo();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

bool EcraJogo::eventFilter(QObject* o, QEvent* e) {
  if (o == _vista && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    _sairFundo();
    // Swallows the key: if it went on to the view and from there up to the page, keyPressEvent
    // could start the exit a second time.
    return true;
  }
  return kit::Pagina::eventFilter(o, e);
}

// Lets signals and key handlers start the coroutine without waiting for it.
void EcraJogo::_sairFundo() { emFundo(_sair()); }

QCoro::Task<void> EcraJogo::_sair() {
  // The page can be destroyed while the dialog is open. After the co_await no member may be
  // touched until this pointer has been tested.
  QPointer<EcraJogo> self(this);
  // Only an online match in play asks first. Training and the other online phases, such as waiting
  // or the countdown, close straight away.
  if (_online && _online->fase() == "jogo") {
    auto* d = new kit::Dialogo(this, QStringLiteral("Leave the match?"),
                               QStringLiteral("A bot takes your place and this match will not count for boxes."));
    d->setObjectName(QStringLiteral("dialogoSair"));
    d->rotuloTitulo()->setStyleSheet(QStringLiteral("font-size: 19px; font-weight: 700;"));
    d->adicionarAcao(QStringLiteral("Stay"), kit::EstiloBotao::contorno, 0);
    d->adicionarAcao(QStringLiteral("Leave"), kit::EstiloBotao::cheio, 1);
    const auto resposta = co_await d->mostrar();
    if (!self) co_return;
    // Anything but the value given to "Leave" means staying, so a dialog that ends in some other
    // way does not drop the player out of the match.
    if (resposta != 1) {
      _vista->setFocus();
      co_return;
    }
  }
  _fecharUmaVez();
}

void EcraJogo::_fecharUmaVez(std::optional<QString> resultado) {
  if (_fechado) return;
  // Tested before the flag is set, so a request made while the page is not shown is dropped
  // without using up the one close allowed.
  if (!mostrada()) return;
  // Set before fechar, so that a further request arriving during the close stops at the first
  // test.
  _fechado = true;
  fechar(std::move(resultado));
}

}  // namespace skirmara
