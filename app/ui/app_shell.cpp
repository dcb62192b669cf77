// The application shell: theme, title, locale and the page stack that the menu starts.
#include "ui/app_shell.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "game/som.h"
#include "platform/comando.h"
#include "platform/definicoes.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/kit/avisos.h"
#include "ui/kit/navegacao_comando.h"
#include "ui/kit/paginas.h"
#include "ui/kit/recursos.h"
#include "ui/kit/tema.h"

namespace skirmara {

void SkirmaraApp::prepararAplicacao(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Skirmara"));
  QApplication::setApplicationDisplayName(QStringLiteral("Skirmara"));
  // The installed menu entry's name: Wayland matches the window to it (its icon, its launcher).
  QGuiApplication::setDesktopFileName(QStringLiteral("gg.skirmara.Skirmara"));
  // English (United States) is the only locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  kit::aplicarTema(app);
  // Drawn at build time beside the module's other data.
  const QString icone = kit::caminhoRecurso(QStringLiteral("skirmara.png"));
  if (QFileInfo::exists(icone)) QApplication::setWindowIcon(QIcon(icone));
}

SkirmaraApp::SkirmaraApp(QWidget* pai) : SkirmaraApp(Sessao::eu(), pai) {}

SkirmaraApp::SkirmaraApp(Sessao& sessao, QWidget* pai)
    : SkirmaraApp(sessao, Som::eu(), Definicoes::eu(), pai) {}

SkirmaraApp::SkirmaraApp(Sessao& sessao, Som& som, Definicoes& definicoes, QWidget* pai)
    : QWidget(pai), _definicoes(definicoes) {
  setObjectName(QStringLiteral("skirmaraApp"));
  setWindowTitle(QStringLiteral("Skirmara"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#skirmaraApp { background: #050505; }"));
  setMinimumSize(640, 480);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  _pilha = new kit::PilhaPaginas(this);
  v->addWidget(_pilha);
  _menu = new EcraMenu(sessao, som, definicoes);
  _pilha->empurrar(_menu);
  _menu->installEventFilter(this);

  // Desktop habits on every page: Ctrl+Q quits (as the window's close button does), F11 fills the screen.
  auto* sair = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  sair->setContext(Qt::ApplicationShortcut);
  connect(sair, &QShortcut::activated, this, [this] { window()->close(); });
  auto* inteiro = new QShortcut(QKeySequence(Qt::Key_F11), this);
  inteiro->setContext(Qt::ApplicationShortcut);
  connect(inteiro, &QShortcut::activated, this, &SkirmaraApp::alternarEcraInteiro);
  connect(&_definicoes, &Definicoes::mudou, this, &SkirmaraApp::_aplicarEcraInteiro);
  // The d-pad, A and B act as the keys do on every page and dialog.
  new kit::NavegacaoComando(ComandoSdl::eu(), this);
}

void SkirmaraApp::alternarEcraInteiro() {
  ValoresDefinicoes v = _definicoes.valores();
  v.ecraInteiro = !window()->isFullScreen();
  _definicoes.definir(v);
  _aplicarEcraInteiro();
}

void SkirmaraApp::_aplicarEcraInteiro() {
  QWidget* j = window();
  // Only a shown window is changed; the first show applies the setting itself.
  if (!j->isVisible() || j->isFullScreen() == _definicoes.valores().ecraInteiro) return;
  if (_definicoes.valores().ecraInteiro)
    j->showFullScreen();
  else
    j->showNormal();
}

void SkirmaraApp::lembrarJanela(const QString& ficheiro) {
  _ficheiroJanela = ficheiro;
}

void SkirmaraApp::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (_mostrada) return;
  _mostrada = true;
  // A settings file that could not be read is told once, over the menu.
  if (const auto aviso = _definicoes.avisoCarga()) {
    _definicoes.esquecerAvisoCarga();
    const QString texto = *aviso;
    QTimer::singleShot(0, _menu, [menu = _menu, texto] { kit::avisar(menu, texto); });
  }
  if (!isWindow()) return;
  if (!_ficheiroJanela.isEmpty()) {
    _restaurada = true;
    QSettings s(_ficheiroJanela, QSettings::IniFormat);
    const QByteArray g = s.value(QStringLiteral("janela/geometria")).toByteArray();
    if (!g.isEmpty()) restoreGeometry(g);
  }
  if (_definicoes.valores().ecraInteiro && !isFullScreen()) showFullScreen();
}

void SkirmaraApp::_guardarJanela() const {
  if (_ficheiroJanela.isEmpty() || !isWindow() || !_restaurada) return;
  QSettings s(_ficheiroJanela, QSettings::IniFormat);
  s.setValue(QStringLiteral("janela/geometria"), saveGeometry());
}

SkirmaraApp::~SkirmaraApp() {
  _guardarJanela();
  // Pages go first, top to bottom, while the stack that tracks them is still whole.
  while (auto* p = _pilha->topo()) delete p;
  for (auto* p : _pilha->findChildren<kit::Pagina*>(Qt::FindDirectChildrenOnly)) delete p;
}

bool SkirmaraApp::eventFilter(QObject* o, QEvent* e) {
  if (!_pintado && o == _menu && e->type() == QEvent::Paint) {
    _pintado = true;
    _menu->removeEventFilter(this);
    // Reported once the paint has finished and the frame went out.
    QTimer::singleShot(0, this, &SkirmaraApp::primeiroQuadro);
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace skirmara
