// Settings in an INI file (QSettings writes through a temporary file and renames it). Every value is read
// against its range: a bad one is the default's, and the player hears of it once.
#include "platform/definicoes.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QSettings>
#include <QStringList>

#include "platform/opcoes.h"
#include "platform/registo.h"

namespace skirmara {

namespace {

// Keeps the player's settings in memory, checks them when they are read from the INI file and
// writes them back on change. Botao turns a key or mouse button into file text and back through
// the small tables here, and Atalhos answers which action an input belongs to. carregar() builds a
// fresh set of values and puts it in place only once it has been checked; later changes go through
// definir(), which stores, writes and then notifies. associar() applies the binding rules to a
// copy before handing it to definir(). The tables that are indexed by an enum depend on that
// enum's order.
struct NomeRato {
  Qt::MouseButton botao;
  const char* texto;
  const char* nome;
};
// Buttons outside this table have no file text, so they cannot be stored or read back. The second
// column goes into the file, the third is shown to the player.
constexpr NomeRato ratos[] = {{Qt::LeftButton, "Left", "Left mouse"},
                              {Qt::RightButton, "Right", "Right mouse"},
                              {Qt::MiddleButton, "Middle", "Middle mouse"},
                              {Qt::BackButton, "Back", "Mouse back"},
                              {Qt::ForwardButton, "Forward", "Mouse forward"}};

// Keys QKeySequence names oddly on their own.
struct NomeTecla {
  int tecla;
  const char* nome;
};
constexpr NomeTecla teclasSoltas[] = {
    {Qt::Key_Shift, "Shift"}, {Qt::Key_Control, "Ctrl"}, {Qt::Key_Alt, "Alt"}, {Qt::Key_Meta, "Meta"}};

const QString prefixoRato = QStringLiteral("mouse:");

// Indexed by Acao, so the order must follow the enum. The words are part of the file's keys:
// changing one makes existing files lose that binding.
const char* const chavesAcoes[numAcoes] = {"cima", "baixo", "esquerda", "direita", "disparar", "pausa"};

// Indexed by LimiteQuadros in both directions: _gravar() writes the text at the enum's value, and
// carregar() casts the matching index back.
const char* const textosLimite[] = {"ecra", "60", "120", "semLimite"};

// The file as this program writes it: UTF-8 text of sections, "key=value" lines and comments. QSettings
// reads nearly anything without complaint, so a spoiled file is told here.
bool pareceIni(const QString& ficheiro) {
  QFile f(ficheiro);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // The size is checked before readAll(), so a huge file is not loaded into memory.
  if (f.size() > 64 * 1024) return false;
  const QByteArray bytes = f.readAll();
  if (bytes.contains('\0')) return false;
  const QString texto = QString::fromUtf8(bytes);
  // Invalid UTF-8 decodes to replacement characters, so encoding the text again gives different
  // bytes and the file is refused.
  if (texto.toUtf8() != bytes) return false;
  for (const QString& linha : texto.split(QLatin1Char('\n'))) {
    const QString l = linha.trimmed();
    if (l.isEmpty() || l.startsWith(QLatin1Char(';')) || l.startsWith(QLatin1Char('#'))) continue;
    if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']')) && l.size() > 2) continue;
    // The "=" needs at least one character before it: "a=" passes, "=a" does not.
    if (l.indexOf(QLatin1Char('=')) > 0) continue;
    return false;
  }
  return true;
}

QString chaveLugar(Acao a, int lugar) {
  // Slots count from 1 in the file: Acao::cima with lugar 0 gives "teclas/cima1".
  return QStringLiteral("teclas/%1%2").arg(QLatin1String(chavesAcoes[static_cast<int>(a)])).arg(lugar + 1);
}

}  // namespace

QString Botao::texto() const {
  if (tipo == Tipo::rato) {
    for (const auto& r : ratos)
      if (static_cast<int>(r.botao) == codigo) return prefixoRato + QLatin1String(r.texto);
    return {};
  }
  for (const auto& t : teclasSoltas)
    if (t.tecla == codigo) return QLatin1String(t.nome);
  // Refuses codes that are no plain key. Key_unknown lies below Qt's modifier bits, so a code
  // combined with a modifier falls out here too.
  if (codigo <= 0 || codigo >= Qt::Key_unknown) return {};
  // The portable form does not depend on the system or its language, so the stored text reads back
  // the same elsewhere; nome() uses the native form for display.
  return QKeySequence(codigo).toString(QKeySequence::PortableText);
}

QString Botao::nome() const {
  if (tipo == Tipo::rato) {
    for (const auto& r : ratos)
      if (static_cast<int>(r.botao) == codigo) return QLatin1String(r.nome);
    return QStringLiteral("Mouse");
  }
  for (const auto& t : teclasSoltas)
    if (t.tecla == codigo) return QLatin1String(t.nome);
  const QString n = QKeySequence(codigo).toString(QKeySequence::NativeText);
  // A key without a printable name still gets a label, so the player does not see an empty
  // binding.
  return n.isEmpty() ? QStringLiteral("Key %1").arg(codigo) : n;
}

std::optional<Botao> Botao::deTexto(const QString& t) {
  if (t.startsWith(prefixoRato)) {
    const QString resto = t.mid(prefixoRato.size());
    for (const auto& r : ratos)
      if (resto == QLatin1String(r.texto)) return rato(r.botao);
    return std::nullopt;
  }
  for (const auto& s : teclasSoltas)
    if (t == QLatin1String(s.nome)) return tecla(s.tecla);
  const QKeySequence seq = QKeySequence::fromString(t, QKeySequence::PortableText);
  // One plain key, and one that reads back the same (so "Ctrl+W" or garbage is refused).
  if (seq.count() != 1 || seq[0].keyboardModifiers() != Qt::NoModifier) return std::nullopt;
  const Botao b = tecla(seq[0].key());
  // The comparison is exact: "w" parses as the W key, but texto() gives "W", so it is refused.
  if (b.texto() != t) return std::nullopt;
  return b;
}

bool reservado(const Botao& b) {
  // Key and mouse codes share one int, so the type is settled before the code is compared.
  if (b.tipo != Botao::Tipo::tecla) return false;
  switch (b.codigo) {
    case Qt::Key_Escape:
    case Qt::Key_F11:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      return true;
    default:
      return false;
  }
}

QString nomeAcao(Acao a) {
  switch (a) {
    case Acao::cima:
      return QStringLiteral("Move up");
    case Acao::baixo:
      return QStringLiteral("Move down");
    case Acao::esquerda:
      return QStringLiteral("Move left");
    case Acao::direita:
      return QStringLiteral("Move right");
    case Acao::disparar:
      return QStringLiteral("Fire");
    case Acao::pausa:
      return QStringLiteral("Pause");
  }
  return {};
}

Atalhos Atalhos::padrao() {
  Atalhos a;
  a.de(Acao::cima) = {Botao::tecla(Qt::Key_W), Botao::tecla(Qt::Key_Up)};
  a.de(Acao::baixo) = {Botao::tecla(Qt::Key_S), Botao::tecla(Qt::Key_Down)};
  a.de(Acao::esquerda) = {Botao::tecla(Qt::Key_A), Botao::tecla(Qt::Key_Left)};
  a.de(Acao::direita) = {Botao::tecla(Qt::Key_D), Botao::tecla(Qt::Key_Right)};
  a.de(Acao::disparar) = {Botao::rato(Qt::LeftButton), Botao::tecla(Qt::Key_Space)};
  a.de(Acao::pausa) = {Botao::tecla(Qt::Key_P), std::nullopt};
  return a;
}

std::optional<Acao> Atalhos::acaoDe(const Botao& b) const {
  for (const Acao a : todasAcoes)
    for (const auto& l : de(a))
      if (l == b) return a;
  return std::nullopt;
}

bool Atalhos::premida(Acao a, const QSet<int>& teclas, Qt::MouseButtons rato) const {
  for (const auto& l : de(a)) {
    if (!l) continue;
    // The code is tested against the held keys or the held mouse buttons according to its type;
    // one held slot is enough.
    if (l->tipo == Botao::Tipo::tecla ? teclas.contains(l->codigo)
                                      : rato.testFlag(Qt::MouseButton(l->codigo)))
      return true;
  }
  return false;
}

QString Atalhos::texto(Acao a) const {
  QStringList partes;
  for (const auto& l : de(a))
    if (l) partes << l->nome();
  return partes.isEmpty() ? QStringLiteral("—") : partes.join(QStringLiteral(" / "));
}

std::optional<double> quadrosPorSegundo(LimiteQuadros l) {
  switch (l) {
    case LimiteQuadros::q60:
      return 60;
    case LimiteQuadros::q120:
      return 120;
    default:
      return std::nullopt;
  }
}

Definicoes::Definicoes(QString ficheiro, QObject* pai) : QObject(pai), _ficheiro(std::move(ficheiro)) {}

Definicoes& Definicoes::eu() {
  static Definicoes* d = [] {
    // The folder is read once, at first use, so a data dir chosen on the command line must be in
    // Opcoes before then.
    const QString pasta = Opcoes::eu().dataDir;
    auto* novo =
        new Definicoes(pasta.isEmpty() ? QString() : QDir(pasta).filePath(QStringLiteral("definicoes.ini")));
    novo->carregar();
    return novo;
  }();
  return *d;
}

void Definicoes::carregar() {
  _aviso.reset();
  // Back to the defaults first: a missing or unreadable file then needs no further handling. No
  // mudou is emitted by a load.
  _valores = {};
  if (_ficheiro.isEmpty() || !QFileInfo::exists(_ficheiro)) return;
  bool estragado = false;
  {
    QSettings s(_ficheiro, QSettings::IniFormat);
    if (s.status() != QSettings::NoError || !pareceIni(_ficheiro)) {
      estragado = true;
    } else {
      ValoresDefinicoes v;
      auto volume = [&](const char* chave, double& alvo, bool zeroValido) {
        const QVariant x = s.value(QLatin1String(chave));
        // An absent key is not damage; the default already in alvo stays.
        if (!x.isValid()) return;
        bool ok = false;
        const double d = x.toString().toDouble(&ok);
        if (!ok || !std::isfinite(d) || d > 1 || d < 0 || (!zeroValido && d == 0)) {
          estragado = true;
          return;
        }
        alvo = d;
      };
      volume("som/geral", v.volumeGeral, true);
      volume("som/musica", v.volumeMusica, false);
      volume("som/efeitos", v.volumeEfeitos, false);
      auto booleano = [&](const char* chave, bool& alvo) {
        const QVariant x = s.value(QLatin1String(chave));
        if (!x.isValid()) return;
        const QString t = x.toString();
        if (t == QLatin1String("true"))
          alvo = true;
        else if (t == QLatin1String("false"))
          alvo = false;
        else
          estragado = true;
      };
      booleano("ecra/ecraInteiro", v.ecraInteiro);
      booleano("ecra/mostrarFps", v.mostrarFps);
      booleano("ecra/daltonico", v.daltonico);
      if (const QVariant x = s.value(QStringLiteral("ecra/limiteQuadros")); x.isValid()) {
        bool achado = false;
        for (int i = 0; i < 4; ++i)
          if (x.toString() == QLatin1String(textosLimite[i])) {
            v.limiteQuadros = static_cast<LimiteQuadros>(i);
            achado = true;
          }
        estragado = estragado || !achado;
      }
      // The bindings are taken whole or not at all: half of a set may conflict with the defaults' other half.
      Atalhos atalhos = Atalhos::padrao();
      bool atalhosBons = true;
      for (const Acao a : todasAcoes) {
        for (int l = 0; l < lugaresPorAcao; ++l) {
          const QVariant x = s.value(chaveLugar(a, l));
          if (!x.isValid()) continue;
          const QString t = x.toString();
          // An empty text is a slot the player cleared, unlike an absent key, which keeps the
          // default binding.
          if (t.isEmpty()) {
            atalhos.de(a)[static_cast<std::size_t>(l)].reset();
            continue;
          }
          const auto b = Botao::deTexto(t);
          if (!b || reservado(*b))
            atalhosBons = false;
          else
            atalhos.de(a)[static_cast<std::size_t>(l)] = b;
        }
      }
      // Checked only after all slots are read, because a conflict may involve a default. With
      // "teclas/cima1=S" and no other binding in the file, S also sits in the default for moving
      // down, so the whole set is refused.
      for (const Acao a : todasAcoes) {
        bool algum = false;
        for (int l = 0; l < lugaresPorAcao; ++l) {
          const auto& b = atalhos.de(a)[static_cast<std::size_t>(l)];
          if (!b) continue;
          algum = true;
          // The same input in two places would do two things at once.
          for (const Acao o : todasAcoes)
            for (int m = 0; m < lugaresPorAcao; ++m)
              if ((o != a || m != l) && atalhos.de(o)[static_cast<std::size_t>(m)] == b) atalhosBons = false;
        }
        // An action left without an input could not be used at all, so the set is refused.
        if (!algum) atalhosBons = false;
      }
      // A refused set costs only the bindings; the volumes and display values read above are kept.
      if (atalhosBons) v.atalhos = atalhos;
      estragado = estragado || !atalhosBons;
      _valores = v;
    }
  }
  if (estragado) {
    // Kept for whoever wants to look at it; the next change writes a clean file.
    const QString lado = _ficheiro + QStringLiteral(".damaged");
    // QFile::copy() does not overwrite, so an older damaged copy must go first.
    QFile::remove(lado);
    QFile::copy(_ficheiro, lado);
    qCWarning(registoPlataforma).noquote()
        << "settings file damaged, defaults used where it was:" << _ficheiro;
    _aviso = QStringLiteral("The settings file was damaged; the default settings are used.");
  }
}

void Definicoes::definir(const ValoresDefinicoes& valores) {
  // Unchanged values cause neither a file write nor a signal.
  if (valores == _valores) return;
  _valores = valores;
  _gravar();
  // Emitted last, so that slots already see the new values through valores(). They get the signal
  // even if the write failed.
  emit mudou();
}

std::optional<QString> Definicoes::associar(Acao acao, int lugar, std::optional<Botao> b) {
  if (lugar < 0 || lugar >= lugaresPorAcao) return QStringLiteral("No such binding.");
  const auto i = static_cast<std::size_t>(lugar);
  // The edits are made on a copy; _valores must stay as it was until definir() compares the two.
  ValoresDefinicoes v = _valores;
  auto& lugares = v.atalhos.de(acao);
  if (!b) {
    // 1 - i is the other slot, which holds only while lugaresPorAcao is 2. Clearing is allowed
    // when that one is filled.
    if (!lugares[1 - i]) return nomeAcao(acao) + QStringLiteral(" needs at least one key or button.");
    lugares[i].reset();
  } else {
    if (reservado(*b)) return b->nome() + QStringLiteral(" cannot be bound.");
    // Must come before the search below, which would find this very slot and report the input as
    // taken.
    if (lugares[i] == b) return std::nullopt;
    // Covers the action's own other slot as well: with the defaults, putting W in the second slot
    // of "Move up" is refused.
    if (const auto dono = v.atalhos.acaoDe(*b))
      return b->nome() + QStringLiteral(" is already bound to ") + nomeAcao(*dono) + QStringLiteral(".");
    lugares[i] = b;
  }
  definir(v);
  return std::nullopt;
}

void Definicoes::_gravar() {
  if (_ficheiro.isEmpty()) return;
  // The data folder may not exist yet on a first run.
  QDir().mkpath(QFileInfo(_ficheiro).absolutePath());
  QSettings s(_ficheiro, QSettings::IniFormat);
  // Drops keys from earlier content, so the file holds just what is written below.
  s.clear();
  const auto& v = _valores;
  s.setValue(QStringLiteral("som/geral"), QString::number(v.volumeGeral));
  s.setValue(QStringLiteral("som/musica"), QString::number(v.volumeMusica));
  s.setValue(QStringLiteral("som/efeitos"), QString::number(v.volumeEfeitos));
  // These are the exact two words that carregar() accepts for a switch.
  auto texto = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  s.setValue(QStringLiteral("ecra/ecraInteiro"), texto(v.ecraInteiro));
  s.setValue(QStringLiteral("ecra/mostrarFps"), texto(v.mostrarFps));
  s.setValue(QStringLiteral("ecra/daltonico"), texto(v.daltonico));
  s.setValue(QStringLiteral("ecra/limiteQuadros"),
             QLatin1String(textosLimite[static_cast<int>(v.limiteQuadros)]));
  for (const Acao a : todasAcoes)
    for (int l = 0; l < lugaresPorAcao; ++l) {
      const auto& b = v.atalhos.de(a)[static_cast<std::size_t>(l)];
      // An empty slot is written as empty text rather than left out, otherwise the next load would
      // bring its default back.
      s.setValue(chaveLugar(a, l), b ? b->texto() : QString());
    }
  // Forces the write now, so that the status below reflects it. A failure is only logged and the
  // values stay in use.
  s.sync();
  if (s.status() != QSettings::NoError)
    qCWarning(registoPlataforma).noquote() << "settings not written:" << _ficheiro;
}

}  // namespace skirmara
