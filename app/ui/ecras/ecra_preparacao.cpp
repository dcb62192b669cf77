// Match preparation: the mode, the active loadout and its worth, training or the online queue.
#include "ui/ecras/ecra_preparacao.h"
#include "platform/tarefas.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "logic/perfil.h"
#include "logic/treino.h"
#include "platform/opcoes.h"
#include "platform/preferencias.h"
#include "platform/registo.h"
#include "platform/relogio.h"
#include "rede/cliente_sala.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_replays.h"
#include "ui/kit/acoes.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace {

// The constructor reads this preference and _jogar sets it to true once the first training match
// has closed, so both must use the same key.
const char* const chaveTutorial = "tutorial_feito";

// Slot keys with their names, in slot order.
const std::vector<std::pair<std::string, QString>>& nomesLugares() {
  // Built on the first call and shared afterwards. The order here is the order of the tiles on
  // screen and of the entries _mostrarTiles compares, and each key must match a slot key in
  // Equipamento::validos() or its tile stays empty.
  static const std::vector<std::pair<std::string, QString>> n = {
      {"personagem", QStringLiteral("Character")}, {"arma", QStringLiteral("Weapon")},
      {"helmet", QStringLiteral("Helmet")},        {"vest", QStringLiteral("Vest")},
      {"armour", QStringLiteral("Armour")},        {"pants", QStringLiteral("Pants")},
      {"boots", QStringLiteral("Boots")},
  };
  return n;
}

using ecra::setTexto;

}  // namespace

QString faixaPoder(double poder) {
  // Written as a negated comparison so that NaN lands here along with zero and negative values.
  // The later bounds are exclusive: 7.9 is Bronze, exactly 8 is Silver, and 24 or more is Legend.
  if (!(poder > 0)) return QStringLiteral("No cards");
  if (poder < 8) return QStringLiteral("Bronze");
  if (poder < 16) return QStringLiteral("Silver");
  if (poder < 24) return QStringLiteral("Gold");
  return QStringLiteral("Legend");
}

QString relogioFila(qint64 ms) {
  // Whole seconds, rounded down and held at zero, so a start time ahead of the clock shows 0:00
  // rather than a negative time. For example 65000 ms gives 65 s and "1:05"; minutes never roll
  // over into hours, so one hour reads "60:00".
  const qint64 s = std::max<qint64>(0, ms / 1000);
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------- EcraPreparacao

EcraPreparacao::EcraPreparacao(bool online, QWidget* pai) : EcraPreparacao(online, Sessao::eu(), pai) {}

EcraPreparacao::EcraPreparacao(bool online, Sessao& sessao, QWidget* pai)
    : EcraPreparacao(online, sessao, sessao.relogio(), Preferencias::eu(), pai) {}

// The other constructors end up here. Widgets are built before any signal is connected, because
// _atualizar writes to them without checking that they exist, and its call at the end fills in the
// texts that _construir leaves empty.
EcraPreparacao::EcraPreparacao(bool online, Sessao& sessao, Relogio& relogio, Preferencias& preferencias,
                               QWidget* pai)
    : kit::Pagina(pai),
      _online(online),
      _sessao(sessao),
      _relogioBase(relogio),
      _prefs(preferencias),
      _acoes(new kit::Acoes(this)) {
  setObjectName(QStringLiteral("pagina"));
  // The lambda holds a reference to the clock itself, not to the constructor's parameter, so it
  // stays usable after construction as long as the clock outlives the page.
  _fabrica = [&relogio](const QUrl& url, const QString& modo) -> std::unique_ptr<FonteJogo> {
    return std::make_unique<FonteOnline>(url, modo, relogio);
  };
  _construir();

  // 1. The loadout shown comes from a fresh inventory.
  if (_sessao.perfil()) _recarregarInventario();
  // 2. Training: the first match runs with the tutorial.
  if (!_online) {
    try {
      // A preference that was never written counts as "not done", so the tutorial runs. A failed
      // read goes the other way and skips it.
      _tutorial = !_prefs.booleano(QString::fromLatin1(chaveTutorial)).value_or(false);
    } catch (...) {
      registo::falha(registoUi(), "tutorial switch read", std::current_exception());
      _tutorial = false;
    }
  }
  // 3. Online: rooms, lobby errors and the queue clock.
  if (_online) {
    // The address and mode are worked out here and handed over by value, because the coroutine can
    // go on after the signal's argument is gone.
    connect(&_sessao, &Sessao::sala, this, [this](const protocolo::lobby::Sala& sala) {
      emFundo(_entrarSala(_sessao.urlSala(sala), QString::fromStdString(sala.modo)));
    });
    connect(&_sessao, qOverload<const QString&>(&Sessao::erro), this, [this](const QString& texto) {
      if (!mostrada()) return;
      // The notice goes to whatever page is on top (the match screen while a match runs).
      auto* pilha = kit::PilhaPaginas::de(this);
      // Without a page stack, or with an empty one, the notice falls back to this page.
      kit::Pagina* topo = pilha ? pilha->topo() : nullptr;
      aviso(topo ? static_cast<QWidget*>(topo) : this, texto);
    });
    _relogio = new Temporizador(this, _relogioBase);
    // While queued, the elapsed time changes without any signal from the session, so the tick
    // redraws it. Outside the queue the tick does nothing.
    connect(_relogio, &Temporizador::disparou, this, [this] {
      if (_naFilaAgora()) _atualizar();
    });
    _relogio->iniciar(1000, true);
  }
  connect(&_sessao, &Sessao::mudou, this, &EcraPreparacao::_atualizar);
  // Closing and destruction both lead to _encerrar, whichever comes first; its flag turns the
  // second call into a no-op.
  connect(this, &kit::Pagina::fechou, this, &EcraPreparacao::_encerrar);
  _atualizar();
}

EcraPreparacao::~EcraPreparacao() {
  _encerrar();
}

// The flag is set first, so a late _atualizar returns at once. The session is disconnected before
// leaving the queue, so that signals sent by sairFila cannot come back into a page that is
// shutting down. The timer exists only online, hence the null check.
void EcraPreparacao::_encerrar() {
  if (_encerrado) return;
  _encerrado = true;
  disconnect(&_sessao, nullptr, this, nullptr);
  if (_relogio) _relogio->parar();
  // Leaving the screen always leaves the queue.
  if (_online && _sessao.estado() == EstadoFila::dentro) _sessao.sairFila();
}

QString EcraPreparacao::titulo() const {
  return _barra->titulo();
}

// The queue state lives in the session, not here. A training page answers false whatever the
// session says, so its controls are never locked by a queue.
bool EcraPreparacao::_naFilaAgora() const {
  return _online && _sessao.estado() == EstadoFila::dentro;
}

// The same factor feeds the summary and the training match, so the health and speed shown are
// computed with the advantage the match is given.
double EcraPreparacao::_fator() const {
  return perfil::fatorVantagem(_modo, _sessao.liga());
}

// Works before the inventory has arrived: a null pointer is passed then, and the free cards still
// go in. It is computed afresh on each call, so an inventory reload needs no cache to be cleared
// here.
Equipamento EcraPreparacao::equipamento() const {
  const auto& inv = _sessao.inventario();
  return catalogo::equipamentoAtivo(inv ? &*inv : nullptr, _sessao.cartasLivres());
}

// Builds the fixed widgets once; everything that changes later is written by _atualizar. Online
// gets a search button plus the queue panel that takes its place while waiting, and training gets
// only a play button.
void EcraPreparacao::_construir() {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);
  _barra = new kit::BarraTitulo(
      _online ? QStringLiteral("Play online · 3 vs 3") : QStringLiteral("Training 3 vs 3"), this);
  _moedas = new Moedas(_sessao, _barra);
  _barra->adicionarDireita(_moedas);
  fora->addWidget(_barra);

  auto* coluna = new kit::ColunaCentrada(460, 24, this);
  fora->addWidget(coluna, 1);
  QWidget* c = coluna->conteudo();
  auto* v = qobject_cast<QVBoxLayout*>(c->layout());
  v->setSpacing(12);

  _seletor = new kit::Segmentos({{QStringLiteral("Casual"), kit::Icone::relampago},
                                 {QStringLiteral("Competitive"), kit::Icone::trofeu}},
                                c);
  _seletor->setObjectName(QStringLiteral("seletorModo"));
  // The index follows the order of the segments above: 0 is casual, 1 is competitive. _atualizar
  // maps the mode back to the same index, so reordering the segments means changing both places.
  connect(_seletor, &kit::Segmentos::escolhido, this, [this](int i) {
    _modo = i == 1 ? Modo::competitivo : Modo::casual;
    _atualizar();
  });
  v->addWidget(_seletor);

  _descricao = ecra::etiqueta(c, 14, 400, kit::branco(0.6));
  _descricao->setWordWrap(true);
  v->addWidget(_descricao);
  v->addSpacing(4);

  auto* cabecalho = new QHBoxLayout;
  cabecalho->setContentsMargins(0, 0, 0, 0);
  auto* tituloLoadout =
      ecra::etiqueta(c, 16, 700, kit::cor(kit::cores::secundario), QStringLiteral("Your loadout"));
  cabecalho->addWidget(tituloLoadout);
  cabecalho->addStretch(1);
  _editar = kit::botao(QStringLiteral("Edit"), kit::EstiloBotao::texto, c);
  _editar->setObjectName(QStringLiteral("editarLoadout"));
  _editar->setIcon(kit::icone(kit::Icone::lapis, kit::cor(kit::cores::primario), 18));
  // Through the runner: a second press while the editor opens opens no second one.
  connect(_editar, &QPushButton::clicked, this,
          [this] { _acoes->iniciar(QStringLiteral("editar"), [this] { return _editarLoadout(); }); });
  cabecalho->addWidget(_editar);
  v->addLayout(cabecalho);

  _linhaTiles = new QHBoxLayout;
  _linhaTiles->setContentsMargins(0, 0, 0, 0);
  _linhaTiles->setSpacing(6);
  // This stretch stays last in the row: tiles are inserted at indexes counted from 0, ahead of it,
  // which keeps them packed to the left.
  _linhaTiles->addStretch(1);
  v->addLayout(_linhaTiles);

  auto* caixa = new kit::Superficie(c, kit::cores::superficie, 12);
  caixa->setObjectName(QStringLiteral("resumoLoadout"));
  caixa->setBorda(kit::comOpacidade(kit::cores::primario, 0.4));
  auto* cv = new QVBoxLayout(caixa);
  cv->setContentsMargins(16, 12, 16, 12);
  cv->setSpacing(4);
  _resumo1 = ecra::etiqueta(caixa, 14, 600, Qt::white);
  _resumo1->setWordWrap(true);
  _resumo2 = ecra::etiqueta(caixa, 13, 400, kit::branco(0.75));  // the league name comes from the server
  _resumo2->setWordWrap(true);
  cv->addWidget(_resumo1);
  cv->addWidget(_resumo2);
  v->addWidget(caixa);
  v->addSpacing(4);

  if (_online) {
    _acao = kit::botao(QStringLiteral("Find match"), kit::EstiloBotao::cheio, c);
    _acao->setIcon(kit::icone(kit::Icone::procurar, Qt::black, 20));
    _naFila = new detalhe::NaFila(c);
    connect(_naFila, &detalhe::NaFila::cancelado, this, [this] { _sessao.sairFila(); });
    connect(_acao, &QPushButton::clicked, this, &EcraPreparacao::_procurar);
  } else {
    _acao = kit::botao(QStringLiteral("Play"), kit::EstiloBotao::cheio, c);
    _acao->setIcon(kit::icone(kit::Icone::play, Qt::black, 20));
    connect(_acao, &QPushButton::clicked, this, [this] { emFundo(_jogar()); });
  }
  _acao->setObjectName(QStringLiteral("acaoPreparacao"));
  _acao->setMinimumHeight(52);
  _acao->setStyleSheet(QStringLiteral("font-size: 16px; min-height: 48px;"));
  _acao->setIconSize(QSize(20, 20));
  v->addWidget(_acao);
  if (_naFila) v->addWidget(_naFila);

  _rodape = ecra::etiqueta(c, 12, 400, kit::branco(0.5));
  _rodape->setObjectName(QStringLiteral("rodape"));
  _rodape->setWordWrap(true);
  _rodape->setAlignment(Qt::AlignCenter);
  v->addSpacing(4);
  v->addWidget(_rodape);
  v->addStretch(1);
}

// Compares one pair of card id and scale per slot, with (0, 0) for an empty slot. The scale is
// part of the key because the same card can move between NFT and game item, which changes the tile
// and its tooltip though the id stays the same.
void EcraPreparacao::_mostrarTiles(const Equipamento& eq) {
  const auto validos = eq.validos();
  std::vector<std::pair<int, double>> chave;
  for (const auto& [lugar, nome] : nomesLugares()) {
    auto it = validos.find(lugar);
    chave.emplace_back(it == validos.end() ? 0 : it->second.carta.id,
                       it == validos.end() ? 0 : it->second.escala);
  }
  // Tiles are values: make new ones only when the loadout changed.
  if (_tilesFeitos && chave == _tilesMostrados) return;
  _tilesFeitos = true;
  _tilesMostrados = chave;
  // Deleting a widget also takes it out of its layout, so only the stretch is left and the new
  // tiles can be inserted from index 0 again.
  for (auto* t : _tiles) delete t;
  _tiles.clear();
  int i = 0;
  for (const auto& [lugar, nome] : nomesLugares()) {
    auto it = validos.find(lugar);
    CartaMini* tile;
    if (it == validos.end()) {
      tile = new CartaMini(std::nullopt, 40, true);
      tile->setToolTip(nome + QStringLiteral(": empty"));
    } else {
      // A scale of 1.0 or more is shown as an NFT, anything below as a game item.
      const bool nft = it->second.escala >= 1.0;
      tile = new CartaMini(it->second.carta, 40, nft);
      tile->setToolTip(nome + QStringLiteral(": ") + QString::fromStdString(it->second.carta.nome) +
                       QStringLiteral(" (") + (nft ? QStringLiteral("NFT") : QStringLiteral("game item")) +
                       QStringLiteral(")"));
    }
    tile->setObjectName(QStringLiteral("lugar_") + QString::fromStdString(lugar));
    _linhaTiles->insertWidget(i++, tile);
    _tiles.push_back(tile);
  }
}

// The single place where session state and the chosen mode reach the widgets. It runs on session
// changes, mode changes, timer ticks in the queue and around an online match, so it must stay
// cheap and give the same result when repeated.
void EcraPreparacao::_atualizar() {
  if (_encerrado) return;
  const bool temPerfil = _sessao.perfil().has_value();
  const bool fila = _naFilaAgora();
  _moedas->setVisible(temPerfil);

  _seletor->setSelecionado(_modo == Modo::competitivo ? 1 : 0);
  // The mode was sent to the server on entering the queue, so it is locked until the player
  // leaves. Editing the loadout is locked too, and also needs a profile.
  _seletor->setEnabled(!fila);
  setTexto(_descricao,
           _modo == Modo::competitivo
               ? QStringLiteral("Ranked by league. Card advantages are reduced in higher leagues — "
                                "skill matters more.")
               : QStringLiteral("Card advantages count in full; teams are matched by power."));
  _editar->setEnabled(temPerfil && !fila);

  const Equipamento eq = equipamento();
  _mostrarTiles(eq);
  const double fator = _fator();
  const Loadout lo = eq.loadout(fator);
  setTexto(_resumo1, QString::fromStdString(eq.tipoArma().nome) + QStringLiteral(" · Health ") +
                         QString::number(lo.vidaMax, 'f', 1) + QStringLiteral(" · Speed ") +
                         QString::number(lo.velocidade, 'f', 0));
  const ResumoLiga& liga = _sessao.liga();
  if (_modo == Modo::competitivo) {
    // Rounded rather than cut: 0.29 * 100 is slightly under 29 in floating point and would
    // otherwise show as 28%.
    setTexto(_resumo2, QString::fromStdString(liga.nome) + QStringLiteral(" league · ") +
                           QString::number(liga.rp) + QStringLiteral(" RP · card advantages count ") +
                           QString::number(std::llround(fator * 100)) + QStringLiteral("%"));
  } else {
    // Power is taken from the equipment without the advantage factor, unlike the health and speed
    // above.
    const double poder = eq.poder();
    setTexto(_resumo2, QStringLiteral("Power ") + QString::number(poder, 'f', 1) + QStringLiteral(" (") +
                           faixaPoder(poder) +
                           QStringLiteral(") — you play with and against players of similar power."));
  }

  if (_online) {
    _naFila->setVisible(fila);
    _acao->setVisible(!fila);
    if (fila) {
      // Both times are wall-clock milliseconds. A start of 10000 and a present of 85000 leave
      // 75000, shown as "1:15"; with no start time the panel shows 0:00.
      const auto desde = _sessao.filaDesde();
      _naFila->setTempo(desde ? relogioFila(_sessao.relogio().paredeMs() - *desde) : QStringLiteral("0:00"));
    }
    const bool ligado = _sessao.ligado();
    _acao->setEnabled(ligado);
    const QString rotulo = ligado ? QStringLiteral("Find match") : QStringLiteral("Connecting to server…");
    if (_acao->text() != rotulo) _acao->setText(rotulo);
    setTexto(_rodape,
             QStringLiteral("Valid matches give coins (×") + ecra::textoNumero(liga.multiplicador) +
                 QStringLiteral(" in your league) and progress to a free box. Empty places are filled "
                                "with bots."));
  } else {
    setTexto(_rodape, QStringLiteral(
                          "Training uses your current loadout against bots. Nothing is earned in training."));
  }
}

// The button is disabled while offline, but _entrarSala also calls this directly after a match, so
// the connection has to be checked here as well.
void EcraPreparacao::_procurar() {
  if (!_sessao.ligado()) {
    aviso(this, QStringLiteral("Not connected to the server yet. Try again in a moment."));
    return;
  }
  _sessao.entrarFila(_modo == Modo::competitivo ? QStringLiteral("competitivo") : QStringLiteral("casual"));
}

QCoro::Task<void> EcraPreparacao::_jogar() {
  QPointer<EcraPreparacao> self(this);
  // Copied before the first suspension, because the page may be destroyed while the match is open
  // and its members must not be read then.
  const bool tutorial = _tutorial;
  // The mode, loadout and factor are fixed at this moment. Recording is set up before novaPartida
  // starts the match, and both calls must come before the move below, which leaves this pointer
  // empty.
  auto fonte =
      std::make_unique<FonteTreino>(ConfigTreino{_modo, equipamento(), _fator(), tutorial}, _sessao.cos());
  fonte->gravar(Opcoes::versao, guardarReplays());
  fonte->novaPartida();
  co_await kit::abrirPagina(this, new EcraJogo(std::move(fonte), _relogioBase));
  if (!tutorial) co_return;
  // The tutorial runs once; even if the store cannot be written, not again on this screen.
  try {
    // Written only after the match page closes, so quitting the program during the match leaves
    // the tutorial due next time.
    if (auto* eu = self.data()) eu->_prefs.setBooleano(QString::fromLatin1(chaveTutorial), true);
  } catch (...) {
    registo::falha(registoUi(), "tutorial switch write", std::current_exception());
  }
  if (auto* eu = self.data()) eu->_tutorial = false;
}

QCoro::Task<void> EcraPreparacao::_entrarSala(QUrl url, QString modo) {
  QPointer<EcraPreparacao> self(this);
  // Ignores an assignment while another room is open or opening, or when this page is hidden or
  // closed.
  if (_aEntrar || !mostrada() || _encerrado) co_return;
  std::unique_ptr<FonteJogo> fonte;
  try {
    fonte = _fabrica(url, modo);
  } catch (...) {
    // An assignment of the wrong shape opens nothing.
    registo::falha(registoUi(), "room source", std::current_exception());
    co_return;
  }
  if (!fonte) co_return;
  // Set only once a source exists, so a failed or empty one leaves the page free to take the next
  // assignment.
  _aEntrar = true;
  _atualizar();
  const auto resultado = co_await kit::abrirPagina(this, new EcraJogo(std::move(fonte), _relogioBase));
  // This check must come before any member is touched, since the page may have been destroyed
  // during the match. The flag is then cleared even if the page is no longer shown, or later rooms
  // would be refused.
  if (!self) co_return;
  _aEntrar = false;
  if (!mostrada() || _encerrado) co_return;
  // Runs in the background, so a new search after "outra" does not wait for the profile.
  emFundo(_sessao.atualizarPerfil());
  if (resultado == QStringLiteral("outra")) _procurar();
  _atualizar();
}

QCoro::Task<void> EcraPreparacao::_editarLoadout() {
  QPointer<EcraPreparacao> self(this);
  co_await kit::abrirPagina(this, new EcraInventario(0, _sessao));
  // The null test comes first, so a destroyed page is never asked whether it is shown.
  if (auto* eu = self.data(); !eu || !eu->mostrada()) co_return;
  _recarregarInventario();
}

void EcraPreparacao::_recarregarInventario() {
  // The session is a parameter, not a capture: the lambda object is gone at the end of this
  // statement, while parameters are kept in the coroutine's frame. The page is not used inside, so
  // it may close while the load runs, but the session must outlive it.
  emFundo([](Sessao& s) -> QCoro::Task<void> { co_await s.carregarInventario(); }(_sessao));
}

}  // namespace skirmara
