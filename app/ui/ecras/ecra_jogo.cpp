// The game screen: hosts the match view and lays the match overlays over it.
#include "ui/ecras/ecra_jogo.h"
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

#include "game/desenho_comum.h"
#include "logic/json/leitura.h"
#include "logic/treino.h"
#include "platform/comando.h"
#include "rede/cliente_sala.h"
#include "ui/ecras/ecra_definicoes.h"
#include "ui/ecras/moderacao.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"
#include "ui/partida/joystick.h"
#include "ui/partida/sobreposicao_jogo.h"

namespace skirmara {

namespace {

using detalhe::etiqueta;
using ecra::setTexto;

}  // namespace

EcraJogo::EcraJogo(std::unique_ptr<FonteJogo> fonte, Relogio& relogio, QWidget* pai)
    : EcraJogo(std::move(fonte), relogio, Definicoes::eu(), pai) {}

EcraJogo::EcraJogo(std::unique_ptr<FonteJogo> fonte, Relogio& relogio, Definicoes& definicoes, QWidget* pai)
    : kit::Pagina(pai), _fonte(std::move(fonte)), _definicoes(definicoes), _relogioBase(relogio) {
  setObjectName(QStringLiteral("pagina"));
  _treino = dynamic_cast<FonteTreino*>(_fonte.get());
  _online = dynamic_cast<FonteOnline*>(_fonte.get());

  // 1. The game object, in mouse mode on the desktop.
  _jogo = std::make_unique<SkirmaraGame>(*_fonte);
  _jogo->toque = _toque;
  _jogo->fonteComando = &ComandoSdl::eu();

  _vista = new AnfitriaoJogo(*_jogo, this);
  _vista->setObjectName(QStringLiteral("vistaJogo"));
  if (!_toque) _vista->setCursor(Qt::BlankCursor);
  connect(_vista, &AnfitriaoJogo::ratoMovido, this, [this](QPointF p) { _jogo->rato = V2{p.x(), p.y()}; });
  connect(_vista, &AnfitriaoJogo::ratoPremido, this, [this](QPointF p) {
    _jogo->rato = V2{p.x(), p.y()};
    _jogo->ratoPremido = true;
  });
  connect(_vista, &AnfitriaoJogo::ratoLargado, this, [this](QPointF) { _jogo->ratoPremido = false; });
  // The held keys are read by the view: whoever focuses the page focuses it.
  setFocusProxy(_vista);
  _vista->installEventFilter(this);

  if (_toque) {
    auto* mover = new Joystick(QStringLiteral("Move"), this);
    mover->aoMudar = [this](V2 v) { _jogo->movimentoToque = v; };
    auto* mirar = new Joystick(QStringLiteral("Aim and shoot"), this);
    mirar->aoMudar = [this](V2 v) { _jogo->miraToque = v; };
    _sticks = {mover, mirar};
  }

  _placar = new detalhe::Placar(this);
  connect(_placar, &detalhe::Placar::saiu, this, &EcraJogo::_sairFundo);
  // The mouse still reaches the exit button; the keys all stay with the match.
  _placar->sair()->setFocusPolicy(Qt::NoFocus);

  _modo = etiqueta(this, 12, QFont::Normal, kit::branco(0.8));
  _modo->setObjectName(QStringLiteral("rotuloModo"));
  _modo->setAttribute(Qt::WA_TransparentForMouseEvents);
  _dica = etiqueta(this, 12, QFont::Normal, kit::branco(0.8));
  _dica->setText(QStringLiteral("WASD move · mouse aim · click/space shoot"));
  _dica->setAttribute(Qt::WA_TransparentForMouseEvents);
  _dica->setVisible(!_toque);
  // The floors run from near black to pale sand: a dark backing keeps the small texts readable on all.
  _fps = etiqueta(this, 12, QFont::Normal, kit::branco(0.8));
  _fps->setObjectName(QStringLiteral("linhaFps"));
  _fps->setAttribute(Qt::WA_TransparentForMouseEvents);
  _fps->hide();
  for (QLabel* l : {_modo, _dica, _fps}) detalhe::fundoLegivel(l);

  // 2. The tutorial match waits under its card.
  _tutorialAberto = _treino && _treino->config().tutorial;
  _tutorial = new detalhe::Tutorial(_toque, this);
  _tutorial->setVisible(_tutorialAberto);
  connect(_tutorial, &detalhe::Tutorial::fechado, this, [this] {
    _tutorialAberto = false;
    _segurar();
    atualizar();
    _focar();
  });

  _pausa = new detalhe::Pausa(this);
  _pausa->setOnline(_online != nullptr);
  _pausa->hide();
  connect(_pausa, &detalhe::Pausa::retomou, this, &EcraJogo::_fecharPausa);
  connect(_pausa, &detalhe::Pausa::pediuDefinicoes, this, [this] { emFundo(_abrirDefinicoes()); });
  connect(_pausa, &detalhe::Pausa::pediuControlos, this, [this] { emFundo(_abrirControlos()); });
  connect(_pausa, &detalhe::Pausa::saiu, this, [this] {
    if (_online) {
      // Online, "Leave" is the exit button's question; "Stay" goes back to the match.
      _fecharPausa();
      _sairFundo();
    } else {
      _fecharUmaVez();
    }
  });

  if (_online) {
    _aviso = new detalhe::Aviso(this);
    _aviso->hide();
    connect(_aviso, &detalhe::Aviso::voltou, this, [this] { _fecharUmaVez(); });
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

  connect(&_definicoes, &Definicoes::mudou, this, &EcraJogo::_aplicarDefinicoes);
  _aplicarDefinicoes();
  connect(_vista, &AnfitriaoJogo::botaoPremido, this, [this](Qt::MouseButton b) {
    if (!_fim && _pausaPremida(Botao::rato(b))) _alternarPausa();
  });
  connect(&ComandoSdl::eu(), &FonteComando::ligacaoMudou, this, &EcraJogo::_aplicarDefinicoes);
  // Start is the gamepad's pause binding; only while this screen is the one shown.
  connect(&ComandoSdl::eu(), &FonteComando::premido, this, [this](BotaoComando b) {
    const auto* pilha = kit::PilhaPaginas::de(this);
    if (b == BotaoComando::start && !_fim && (!pilha || pilha->topo() == this)) _alternarPausa();
  });

  _empilhar();
  _segurar();
  // The live view rebuilds the arena picture for a new size off the frame path.
  _jogo->mapa().aFundo = true;
  _jogo->segurarZoom = true;
  atualizar();
  _focar();
}

void EcraJogo::_focar() {
  // The card on top holds the keys; during play the view does. Kept as the page's focus proxy so that
  // showing the page (which the view answers by taking the focus) ends on the same widget.
  QWidget* alvo = _vista;
  if (_pausaAberta)
    alvo = _pausa->retomar();
  else if (_tutorialAberto)
    alvo = _tutorial->botao();
  setFocusProxy(alvo);
  alvo->setFocus(Qt::OtherFocusReason);
}

EcraJogo::~EcraJogo() {
  _relogio->parar();
  // The view calls the game object on its way out: let it go while both still exist.
  delete _vista;
  _vista = nullptr;
  _fonte->fechar();
}

void EcraJogo::atualizar() {
  if (!mostrada()) return;
  Partida& p = _fonte->partida();
  _placar->atualizar(p);
  setTexto(_modo, QString::fromStdString(_fonte->rotuloModo()));
  _tutorial->setVisible(_tutorialAberto);

  const Fase fase = _fonte->fase();
  if (_aviso) {
    const bool mostrar = fase != Fase::jogo && fase != Fase::fim;
    if (mostrar) _aviso->atualizar(*_online);
    _aviso->setVisible(mostrar);
  }

  const Soldado* eu = p.jogador();
  const bool aRenascer =
      eu && eu->vida <= 0 && p.estado == EstadoPartida::aJogar && (_treino || fase == Fase::jogo);
  if (aRenascer) {
    const int s = std::max(0, static_cast<int>(std::ceil(eu->renascerEm)));
    setTexto(_renascer, QStringLiteral("Respawning in %1…").arg(s));
  }
  _renascer->setVisible(aRenascer);

  const bool terminada = p.estado == EstadoPartida::terminada;
  if (terminada && !_fim) {
    // Nothing stays open above or in front of the end screen.
    if (_dialogo) _dialogo->dispensar();
    if (_pausaAberta) {
      _pausaAberta = false;
      _pausa->hide();
    }
    _fim = new detalhe::FimPartida(p, _online, this);
    connect(_fim, &detalhe::FimPartida::outra, this, &EcraJogo::_outra);
    connect(_fim, &detalhe::FimPartida::paraMenu, this, [this] { _fecharUmaVez(); });
    _fim->setGeometry(rect());
    _fim->show();
    _empilhar();
    // The still behind the end screen is drawn next: without the match's closing announcement.
    _jogo->esquecerAnuncio();
    _segurar();
    _fim->focarPrimeiro();
  } else if (!terminada && _fim) {
    _fim->hide();
    _fim->deleteLater();
    _fim = nullptr;
    _segurar();
  }
  _atualizarFps();
  // Texts that change size move their boxes; unchanged geometry costs nothing.
  _placar->dispor(rect().adjusted(8, 8, -8, -8));
  _modo->adjustSize();
}

void EcraJogo::_aplicarDefinicoes() {
  const ValoresDefinicoes& v = _definicoes.valores();
  _jogo->atalhos = v.atalhos;
  const LimiteQuadros l = v.limiteQuadros;
  _vista->setLimite(l == LimiteQuadros::semLimite ? std::optional<double>(0) : quadrosPorSegundo(l));
  desenho::usarCoresDaltonicas(v.daltonico);
  // The hint names the keys as bound once they are no longer the usual ones.
  QString dica = QStringLiteral("WASD move · mouse aim · click/space shoot");
  if (v.atalhos != Atalhos::padrao()) {
    auto primeiro = [&v](Acao a) {
      for (const auto& b : v.atalhos.de(a))
        if (b) return b->nome();
      return QStringLiteral("—");
    };
    dica = primeiro(Acao::cima) + primeiro(Acao::esquerda) + primeiro(Acao::baixo) + primeiro(Acao::direita) +
           QStringLiteral(" move · mouse aim · ") + v.atalhos.texto(Acao::disparar) +
           QStringLiteral(" shoot");
  }
  if (ComandoSdl::eu().ligado())
    dica = QStringLiteral("Left stick move · right stick aim · right trigger shoot · Start pause");
  setTexto(_dica, dica);
  _dica->adjustSize();
  if (!v.mostrarFps) {
    _fps->hide();
    _fpsDesdeMs = -1;
  }
}

// Escape always pauses; the pause bindings besides it.
bool EcraJogo::_pausaPremida(const Botao& b) const {
  if (b == Botao::tecla(Qt::Key_Escape)) return true;
  return _definicoes.valores().atalhos.acaoDe(b) == Acao::pausa;
}

// The rate over the last half second or more, so the number can be read.
void EcraJogo::_atualizarFps() {
  if (!_definicoes.valores().mostrarFps) return;
  const qint64 agora = _relogioBase.agoraMs();
  const qint64 quadros = _vista->frames();
  if (_fpsDesdeMs < 0) {
    _fpsDesdeMs = agora;
    _fpsQuadros = quadros;
    setTexto(_fps, QStringLiteral("— FPS"));
  } else if (agora - _fpsDesdeMs >= 500) {
    const double fps =
        static_cast<double>(quadros - _fpsQuadros) * 1000.0 / static_cast<double>(agora - _fpsDesdeMs);
    _fpsDesdeMs = agora;
    _fpsQuadros = quadros;
    setTexto(_fps, QStringLiteral("%1 FPS").arg(std::lround(fps)));
  }
  QString texto = _fps->text().section(QStringLiteral(" · "), 0, 0);
  if (_online) texto += QStringLiteral(" · %1 ms ping").arg(_online->pingMs());
  setTexto(_fps, texto);
  _fps->adjustSize();
  _fps->move(12, 90);
  if (!_fps->isVisible()) {
    _fps->show();
    _fps->raise();
  }
}

QCoro::Task<void> EcraJogo::_abrirDefinicoes() {
  QPointer<EcraJogo> self(this);
  auto pagina = kit::abrirPagina(this, new EcraDefinicoes(_definicoes, _jogo->som()));
  co_await std::move(pagina);
  if (!self) co_return;
  _focar();
}

QCoro::Task<void> EcraJogo::_abrirControlos() {
  QPointer<EcraJogo> self(this);
  if (_dialogo) co_return;
  auto cartao = mostrarControlos(this, _definicoes.valores().atalhos);
  // The card is the dialog over the match while it is up.
  for (auto* d : findChildren<kit::Dialogo*>(Qt::FindDirectChildrenOnly))
    if (!d->respondida()) _dialogo = d;
  co_await std::move(cartao);
  if (!self) co_return;
  _dialogo = nullptr;
  _focar();
}

void EcraJogo::_outra() {
  if (_treino) {
    _treino->novaPartida();
    _jogo->reiniciar();
    // The new match may be on another arena: its picture is made here, not in the match's first frame.
    _jogo->aquecer();
    atualizar();
    _focar();
  } else {
    _fecharUmaVez(QStringLiteral("outra"));
  }
}

void EcraJogo::_dispor() {
  const QRect r = rect();
  _vista->setGeometry(r);
  if (_sticks.size() == 2) {
    const int topo = 80;
    _sticks[0]->setGeometry(0, topo, r.width() / 2, r.height() - topo);
    _sticks[1]->setGeometry(r.width() / 2, topo, r.width() - r.width() / 2, r.height() - topo);
  }
  _placar->dispor(r.adjusted(8, 8, -8, -8));
  _modo->adjustSize();
  _modo->move(12, 64);
  _dica->adjustSize();
  _dica->move(12, r.height() - _dica->height() - 12);
  _tutorial->setGeometry(r);
  _pausa->setGeometry(r);
  if (_aviso) _aviso->setGeometry(r);
  _renascer->setGeometry(0, r.height() / 2 - 40, r.width(), 80);
  if (_fim) _fim->setGeometry(r);
}

void EcraJogo::_empilhar() {
  // Later layers lie above earlier ones. Only when a layer is added: restacking repaints the view.
  _placar->sair()->raise();
  _tutorial->raise();
  if (_aviso) _aviso->raise();
  _pausa->raise();
  _renascer->raise();
  if (_fim) _fim->raise();
}

void EcraJogo::resizeEvent(QResizeEvent* e) {
  kit::Pagina::resizeEvent(e);
  _dispor();
}

void EcraJogo::keyPressEvent(QKeyEvent* e) {
  if (!e->isAutoRepeat() && _pausaPremida(Botao::tecla(e->key()))) {
    _alternarPausa();
    e->accept();
    return;
  }
  kit::Pagina::keyPressEvent(e);
}

bool EcraJogo::eventFilter(QObject* o, QEvent* e) {
  if (o == _vista && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (!k->isAutoRepeat() && _pausaPremida(Botao::tecla(k->key()))) {
      _alternarPausa();
      return true;
    }
  }
  return kit::Pagina::eventFilter(o, e);
}

void EcraJogo::_alternarPausa() {
  if (_fim) {
    _fecharUmaVez();
    return;
  }
  if (_dialogo) return;  // the dialog answers Escape itself
  if (_pausaAberta) {
    _fecharPausa();
    return;
  }
  _pausaAberta = true;
  _pausa->setGeometry(rect());
  _pausa->show();
  _pausa->raise();
  _segurar();
  _focar();
}

void EcraJogo::_fecharPausa() {
  if (!_pausaAberta) return;
  _pausaAberta = false;
  _pausa->hide();
  _segurar();
  _focar();
}

void EcraJogo::_segurar() {
  // Training stands still under the tutorial and the pause card; online the room goes on regardless.
  const bool emPausa = _tutorialAberto || (_pausaAberta && !_online);
  _jogo->setPausado(emPausa);
  // A paused match, or a finished one under its end screen, shows nothing that moves.
  _vista->setParado(emPausa || _fim != nullptr);
}

void EcraJogo::_sairFundo() {
  emFundo(_sair());
}

QCoro::Task<void> EcraJogo::_sair() {
  QPointer<EcraJogo> self(this);
  if (_online && _online->fase() == Fase::jogo) {
    auto* d =
        new kit::Dialogo(this, QStringLiteral("Leave the match?"),
                         QStringLiteral("A bot takes your place and this match will not count for boxes."));
    d->setObjectName(QStringLiteral("dialogoSair"));
    d->rotuloTitulo()->setStyleSheet(QStringLiteral("font-size: 19px; font-weight: 700;"));
    d->adicionarAcao(QStringLiteral("Stay"), kit::EstiloBotao::contorno, 0);
    d->adicionarAcao(QStringLiteral("Leave"), kit::EstiloBotao::cheio, 1);
    _dialogo = d;
    const auto resposta = co_await d->mostrar();
    if (!self) co_return;
    _dialogo = nullptr;
    if (_fim) co_return;  // the match ended while asking: the end screen has the say
    if (resposta != 1) {
      _focar();
      co_return;
    }
  }
  _fecharUmaVez();
}

void EcraJogo::_fecharUmaVez(std::optional<QString> resultado) {
  if (_fechado) return;
  if (!mostrada()) return;
  _fechado = true;
  // A training match left is kept as a replay now, not when the page is deleted later.
  if (_treino) _treino->fechar();
  fechar(std::move(resultado));
}

}  // namespace skirmara
