// The module's entry: program options, the application, the shell with the menu, then sound and session.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "game/som.h"
#include "logic/catalogo.h"
#include "logic/treino.h"
#include "modulo.h"
#include "platform/arranque.h"
#include "platform/definicoes.h"
#include "platform/opcoes.h"
#include "platform/registo.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_definicoes.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/kit/paginas.h"

namespace {

using namespace skirmara;

// Options for the whole process; false (after printing) when the program must stop.
bool prepararOpcoes(int argc, const char* const* argv, int& codigo) {
  // The default data dir is named after the application, so the name comes first.
  QCoreApplication::setApplicationName(QStringLiteral("Skirmara"));
  QStringList argumentos{QStringLiteral("skirmara")};
  for (int i = 0; i < argc && argv && argv[i]; ++i) argumentos << QString::fromUtf8(argv[i]);
  auto r = Opcoes::analisar(argumentos);
  if (!r.opcoes) {
    const QByteArray texto = r.mensagem.toUtf8();
    std::fputs(texto.constData(), r.codigo == 0 ? stdout : stderr);
    std::fflush(r.codigo == 0 ? stdout : stderr);
    codigo = r.codigo;
    return false;
  }
  Opcoes::eu() = *r.opcoes;
  return true;
}

// The data dir needs the application's name, so it is settled after the application exists; the log goes
// there from then on.
void prepararPastaDados() {
  Opcoes& o = Opcoes::eu();
  if (o.dataDir.isEmpty()) o.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (o.dataDir.isEmpty()) o.dataDir = QDir::home().filePath(QStringLiteral(".skirmara"));
  QDir().mkpath(o.dataDir);
  registo::instalar({.pasta = o.dataDir, .verboso = o.verboso});
  qCDebug(registoPlataforma).noquote() << "Skirmara" << Opcoes::versao << "started, data dir" << o.dataDir
                                       << "lobby" << o.lobbyUrl.toDisplayString();  // no password
}

// Sound first (the menu music follows when the bank is loaded), then the session; neither is awaited.
void arrancarServicos() {
  aplicarVolumes(Definicoes::eu().valores(), Som::eu());
  emFundo(
      []() -> QCoro::Task<void> {
        co_await Som::eu().iniciar();
        Som::eu().musica(QStringLiteral("musica_menu"));
      }(),
      "sound start");
  emFundo(Sessao::eu().iniciar(), "session start");
}

// The application the module runs in: the caller's when one exists (it stays the caller's), else a new one.
std::unique_ptr<QApplication> criarAplicacao() {
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 1;
  static char nome[] = "skirmara";
  static char* argv[] = {nome, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  SkirmaraApp::prepararAplicacao(*app);
  return app;
}

// Developer hook: plays one training match at the display's pace and prints the frame times.
class MedidorPartida : public QObject {
 public:
  MedidorPartida(SkirmaraApp& app) : QObject(&app) {
    ConfigTreino config;
    config.equipamento = catalogo::equipamentoAtivo(nullptr, false);
    auto fonte = std::make_unique<FonteTreino>(config, std::nullopt);
    fonte->novaPartida();
    _ecra = new EcraJogo(std::move(fonte));
    app.pilha()->empurrar(_ecra);
    _ecra->vista()->installEventFilter(this);
    _relogio.start();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    EcraJogo* ecra = _ecra.data();
    if (_dentro || !ecra || o != ecra->vista() || e->type() != QEvent::Paint) return false;
    const qint64 inicio = _relogio.nsecsElapsed();
    _dentro = true;
    QCoreApplication::sendEvent(o, e);  // the frame itself: update and render
    _dentro = false;
    const qint64 fim = _relogio.nsecsElapsed();
    if (_anterior >= 0) _quadros.push_back({inicio / 1e6, (inicio - _anterior) / 1e6, (fim - inicio) / 1e6});
    _anterior = inicio;
    // The frame may have closed the screen.
    if (EcraJogo* agora = _ecra.data();
        !_fim && agora && agora->fonte().partida().estado == EstadoPartida::terminada) {
      _fim = true;
      QTimer::singleShot(0, this, [this] { _relatar(); });
    }
    return true;
  }

 private:
  struct Quadro {
    double t, intervalo, custo;
  };

  void _relatar() {
    std::vector<double> intervalos, custos;
    int acima = 0;
    for (const auto& q : _quadros) {
      if (q.t < 1000) continue;  // the first second warms caches up
      intervalos.push_back(q.intervalo);
      custos.push_back(q.custo);
      if (q.intervalo > 33.0) ++acima;
    }
    auto pct = [](std::vector<double> v, double p) {
      if (v.empty()) return 0.0;
      std::sort(v.begin(), v.end());
      return v[std::min(v.size() - 1,
                        static_cast<std::size_t>(std::llround(p * static_cast<double>(v.size() - 1))))];
    };
    const double segundos = _quadros.empty() ? 0 : _quadros.back().t / 1000;
    std::printf("match: %.1f s, %zu frames (%.1f fps)\n", segundos, _quadros.size(),
                segundos > 0 ? _quadros.size() / segundos : 0.0);
    std::printf("frame interval ms after 1 s: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f  frames > 33 ms: %d\n",
                pct(intervalos, 0.5), pct(intervalos, 0.9), pct(intervalos, 0.99), pct(intervalos, 1.0),
                acima);
    std::printf("frame work ms (update + render): p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", pct(custos, 0.5),
                pct(custos, 0.9), pct(custos, 0.99), pct(custos, 1.0));
    // The slowest frames, to tell a slow frame from a late one.
    std::vector<Quadro> piores(_quadros.begin(), _quadros.end());
    std::sort(piores.begin(), piores.end(),
              [](const Quadro& a, const Quadro& b) { return a.intervalo > b.intervalo; });
    for (std::size_t i = 0; i < std::min<std::size_t>(5, piores.size()); ++i)
      std::printf("  late frame at %.2f s: interval %.2f ms, work %.2f ms\n", piores[i].t / 1000,
                  piores[i].intervalo, piores[i].custo);
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }

  QPointer<EcraJogo> _ecra;
  QElapsedTimer _relogio;
  qint64 _anterior = -1;
  std::vector<Quadro> _quadros;
  bool _fim = false;
  bool _dentro = false;
};

// Developer measurements, off unless asked for:
//   SKIRMARA_MEDIR_ARRANQUE=1  prints the time from process start to the first menu frame, then exits;
//   SKIRMARA_MEDIR_PARTIDA=1   plays one training match against bots and prints its frame times, then exits.
void ligarMedicoes(SkirmaraApp& app) {
  if (qEnvironmentVariableIntValue("SKIRMARA_MEDIR_ARRANQUE") == 1) {
    QObject::connect(&app, &SkirmaraApp::primeiroQuadro, &app, [] {
      std::printf("first menu frame after %.0f ms\n", msDesdeInicioProcesso());
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
  }
  if (qEnvironmentVariableIntValue("SKIRMARA_MEDIR_PARTIDA") == 1) {
    QObject::connect(&app, &SkirmaraApp::primeiroQuadro, &app, [&app] { new MedidorPartida(app); });
  }
}

int executar(int argc, const char* const* argv) {
  int codigo = 0;
  if (!prepararOpcoes(argc, argv, codigo)) return codigo;
  // Deleted on return only when it was created here.
  const std::unique_ptr<QApplication> app = criarAplicacao();
  prepararPastaDados();
  int resultado = 0;
  {
    SkirmaraApp shell;
    ligarMedicoes(shell);
    shell.resize(1280, 720);
    shell.lembrarJanela(QDir(Opcoes::eu().dataDir).filePath(QStringLiteral("janela.ini")));
    shell.show();
    arrancarServicos();
    resultado = QApplication::exec();
  }
  return resultado;
}

}  // namespace

// The view embedded in a native window of the host's.
struct SkirmaraVista {
  QPointer<SkirmaraApp> shell;
  QWindow* pai = nullptr;
};

namespace {

// Why the last criarVista gave no view, as the exit code the host ends with (-1: it gave one).
int g_codigoSaida = -1;

int codigoSaida() {
  return g_codigoSaida;
}

SkirmaraVista* criarVista(void* janelaPai, int largura, int altura, int argc, const char* const* argv) {
  g_codigoSaida = 1;
  try {
    int codigo = 0;
    if (!prepararOpcoes(argc, argv, codigo)) {
      // --help, --version or a bad option: printed already; the host exits with its code.
      g_codigoSaida = codigo;
      return nullptr;
    }
    // The embedded view keeps a new application for the rest of the process: the host's loop drives it.
    static_cast<void>(criarAplicacao().release());
    prepararPastaDados();
    auto* vista = new SkirmaraVista;
    vista->shell = new SkirmaraApp;
    if (janelaPai) {
      vista->shell->winId();
      vista->pai = QWindow::fromWinId(reinterpret_cast<WId>(janelaPai));
      if (vista->shell->windowHandle()) vista->shell->windowHandle()->setParent(vista->pai);
    }
    const qreal escala = vista->shell->devicePixelRatioF() > 0 ? vista->shell->devicePixelRatioF() : 1;
    vista->shell->resize(qMax(1, qRound(largura / escala)), qMax(1, qRound(altura / escala)));
    vista->shell->show();
    // A host keeps its window hidden until the first frame, and a child of a hidden native window gets no
    // paint events: render once off-window then, so that first frame is reported all the same.
    QTimer::singleShot(0, vista->shell, [shell = vista->shell] {
      if (auto* s = shell.data(); s && !s->pintado()) s->grab();
    });
    arrancarServicos();
    g_codigoSaida = -1;
    return vista;
  } catch (...) {
    registo::falha(registoPlataforma(), "view creation", std::current_exception());
    return nullptr;
  }
}

void aoPrimeiroQuadro(SkirmaraVista* vista, SkirmaraPrimeiroQuadro chamada, void* contexto) {
  SkirmaraApp* shell = vista ? vista->shell.data() : nullptr;
  if (!shell || !chamada) return;
  if (shell->pintado()) {
    QTimer::singleShot(0, shell, [chamada, contexto] { chamada(contexto); });
    return;
  }
  auto feito = std::make_shared<bool>(false);
  QObject::connect(shell, &SkirmaraApp::primeiroQuadro, shell, [chamada, contexto, feito] {
    if (*feito) return;
    *feito = true;
    chamada(contexto);
  });
}

// Native window messages are a Win32 matter; on other systems the toolkit gets its events itself.
int mensagem(SkirmaraVista*, uint32_t, uintptr_t, intptr_t, intptr_t*) {
  return 0;
}

void redimensionar(SkirmaraVista* vista, int largura, int altura) {
  SkirmaraApp* shell = vista ? vista->shell.data() : nullptr;
  if (!shell) return;
  const qreal escala = shell->devicePixelRatioF() > 0 ? shell->devicePixelRatioF() : 1;
  shell->resize(qMax(1, qRound(largura / escala)), qMax(1, qRound(altura / escala)));
}

// Fonts installed or removed while running: every text is measured and drawn again.
void recarregarFontes(SkirmaraVista* vista) {
  SkirmaraApp* shell = vista ? vista->shell.data() : nullptr;
  if (!shell) return;
  QEvent mudou(QEvent::ApplicationFontChange);
  QCoreApplication::sendEvent(qApp, &mudou);
  for (QWidget* w : QApplication::allWidgets()) {
    QEvent e(QEvent::FontChange);
    QCoreApplication::sendEvent(w, &e);
  }
  shell->update();
}

void libertar(SkirmaraVista* vista) {
  if (!vista) return;
  delete vista->shell.data();
  delete vista->pai;
  delete vista;
}

const SkirmaraModulo tabela = {SKIRMARA_MODULO_VERSAO, executar, criarVista,  aoPrimeiroQuadro, mensagem,
                               redimensionar,          libertar, codigoSaida, recarregarFontes};
// A host of the first version reads no field past libertar.
const SkirmaraModulo tabelaV1 = {1,        executar, criarVista, aoPrimeiroQuadro, mensagem, redimensionar,
                                 libertar, nullptr,  nullptr};

}  // namespace

extern "C" SKIRMARA_EXPORT const SkirmaraModulo* skirmara_modulo(int versao) {
  if (versao == SKIRMARA_MODULO_VERSAO) return &tabela;
  return versao == 1 ? &tabelaV1 : nullptr;
}
