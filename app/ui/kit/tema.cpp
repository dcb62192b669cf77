// The dark theme: one palette and one style sheet, so every screen looks like the same product.
#include "ui/kit/tema.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace skirmara::kit {

// Turns the colour constants into Qt colours and fonts, and applies one look to the application
// through a palette, the Fusion style, a default font and a style sheet. Buttons join in through
// the "estilo" property: setEstilo() writes it and the style sheet's selectors read it.
// aplicarTema() also installs an application-wide event filter that lets Enter click the focused
// button. fonte() starts from the application font, so it gives the theme's families only after
// aplicarTema() has run.
QColor cor(QRgb argb) {
  return QColor::fromRgba(argb);
}

// The opacity becomes the alpha channel: 0.38, used for disabled and placeholder text, is about 97
// of 255.
QColor branco(double opacidade) {
  QColor c(255, 255, 255);
  c.setAlphaF(static_cast<float>(opacidade));
  return c;
}

// Replaces the alpha held in argb rather than multiplying it, so 0xFF and 0x80 colours come out
// equally opaque.
QColor comOpacidade(QRgb argb, double opacidade) {
  QColor c = QColor::fromRgba(argb);
  c.setAlphaF(static_cast<float>(opacidade));
  return c;
}

QFont fonte(double tamanho, QFont::Weight peso, double espacamento) {
  QFont f = QApplication::font();
  // Qt needs a pixel size above zero, so the rounded value is held at 1 or more: 13.6 gives 14 and
  // 0.3 gives 1.
  f.setPixelSize(qMax(1, qRound(tamanho)));
  f.setWeight(peso);
  // With zero, the spacing of the application font is left as it is.
  if (espacamento != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, espacamento);
  return f;
}

// The base QPushButton rule draws the "tonal" look, which has no selector of its own; the other
// three styles override it through the more specific [estilo="..."] selectors. Some colours repeat
// constants from tema.h, such as #F7931A for cores::primario and #1E1E1E for
// cores::superficieAlta, so a change there has to be made here as well.
QString folhaEstilo() {
  // Colours are written out here once; widgets pick styles by object name or the "estilo" property.
  return QStringLiteral(R"(
QWidget { color: #FFFFFF; }
QWidget#pagina, QWidget#pilhaPaginas { background: #050505; }
QLabel { background: transparent; }
QToolTip { color: #FFFFFF; background: #262626; border: 1px solid rgba(255,255,255,40); border-radius: 6px; padding: 4px 8px; font-size: 12px; }

QPushButton { min-height: 40px; padding: 0 18px; border-radius: 10px; font-size: 14px; font-weight: 600;
              background: #222222; color: #FFFFFF; border: 1px solid rgba(255,255,255,18); }
QPushButton:hover { background: #2C2C2C; }
QPushButton:pressed { background: #343434; }
QPushButton { outline: none; }
QPushButton:disabled { background: #1A1A1A; color: rgba(255,255,255,110); border-color: rgba(255,255,255,16); }
QPushButton:focus { border: 2px solid #F7931A; }
QPushButton[estilo="cheio"] { background: #F7931A; color: #000000; border: none; font-weight: 700; }
QPushButton[estilo="cheio"]:hover { background: #FFA537; }
QPushButton[estilo="cheio"]:pressed { background: #D97F12; }
QPushButton[estilo="cheio"]:disabled { background: #2E2E2E; color: rgba(255,255,255,120); }
QPushButton[estilo="cheio"]:focus { border: 2px solid #FFFFFF; }
QPushButton[estilo="contorno"] { background: transparent; border: 1px solid rgba(255,255,255,70); }
QPushButton[estilo="contorno"]:hover { background: rgba(255,255,255,14); }
QPushButton[estilo="contorno"]:disabled { border-color: rgba(255,255,255,25); }
QPushButton[estilo="texto"] { background: transparent; border: none; color: #F7931A; padding: 0 10px; }
QPushButton[estilo="texto"]:hover { background: rgba(247,147,26,22); }
QPushButton[estilo="texto"]:focus, QPushButton[estilo="icone"]:focus { border: 2px solid rgba(247,147,26,200); }
QPushButton[estilo="texto"]:disabled { color: rgba(255,255,255,70); background: transparent; }
QPushButton[estilo="icone"] { background: transparent; border: none; min-height: 36px; min-width: 36px;
                              max-width: 36px; padding: 0; border-radius: 18px; }
QPushButton[estilo="icone"]:hover { background: rgba(255,255,255,20); }

QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox { background: #1E1E1E; border: 1px solid rgba(255,255,255,30);
              border-radius: 10px; padding: 8px 10px; selection-background-color: #F7931A; selection-color: #000000; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border-color: #F7931A; }
QLineEdit:disabled { color: rgba(255,255,255,90); }

QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: rgba(255,255,255,45); border-radius: 3px; min-height: 32px; }
QScrollBar::handle:vertical:hover { background: rgba(255,255,255,80); }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: rgba(255,255,255,45); border-radius: 3px; min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QMenu { background: #1E1E1E; border: 1px solid rgba(255,255,255,30); border-radius: 10px; padding: 6px 0; }
QMenu::item { padding: 8px 22px; background: transparent; }
QMenu::item:selected { background: rgba(247,147,26,40); }
QMenu::item:disabled { color: rgba(255,255,255,80); }

QTabBar { qproperty-drawBase: 0; }
QTabBar::tab { background: transparent; color: rgba(255,255,255,150); padding: 10px 18px; border: none;
               border-bottom: 2px solid transparent; font-weight: 600; }
QTabBar::tab:selected { color: #F7931A; border-bottom-color: #F7931A; }
QTabBar::tab:hover { color: #FFFFFF; }
QTabWidget::pane { border: none; }

QProgressBar { background: rgba(255,255,255,25); border: none; border-radius: 4px; max-height: 8px; text-align: center; color: transparent; }
QProgressBar::chunk { background: #F7931A; border-radius: 4px; }

QCheckBox { spacing: 8px; }
QListWidget, QListView, QTreeView { background: transparent; border: none; outline: none; }
QListWidget::item, QListView::item { padding: 8px; border-radius: 8px; }
QListWidget::item:selected, QListView::item:selected { background: rgba(247,147,26,40); color: #FFFFFF; }
QListWidget::item:hover, QListView::item:hover { background: rgba(255,255,255,12); }
)");
}

// Palette and style sheet overlap on purpose of coverage: the sheet styles the widgets it names,
// while the palette reaches what is painted from palette roles.
void aplicarTema(QApplication& app) {
  QPalette p;
  p.setColor(QPalette::Window, cor(cores::fundoPagina));
  p.setColor(QPalette::WindowText, Qt::white);
  p.setColor(QPalette::Base, cor(cores::superficieAlta));
  p.setColor(QPalette::AlternateBase, cor(cores::superficie));
  p.setColor(QPalette::Text, Qt::white);
  p.setColor(QPalette::Button, cor(cores::superficieAlta));
  p.setColor(QPalette::ButtonText, Qt::white);
  p.setColor(QPalette::Highlight, cor(cores::primario));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::ToolTipBase, QColor(0x26, 0x26, 0x26));
  p.setColor(QPalette::ToolTipText, Qt::white);
  p.setColor(QPalette::PlaceholderText, branco(0.38));
  p.setColor(QPalette::Link, cor(cores::primario));
  // setColor() without a group writes every group, so the disabled colours must come after the
  // general ones or they would be overwritten.
  p.setColor(QPalette::Disabled, QPalette::WindowText, branco(0.38));
  p.setColor(QPalette::Disabled, QPalette::Text, branco(0.38));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, branco(0.38));
  app.setPalette(p);
  app.setStyle(QStringLiteral("Fusion"));
  QFont f = app.font();
  // Families are tried in order, so a system without Inter falls to the next one it has.
  f.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                 QStringLiteral("Segoe UI"), QStringLiteral("sans-serif")});
  f.setPixelSize(14);
  app.setFont(f);
  app.setStyleSheet(folhaEstilo());
  instalarTeclas(app);
}

namespace {
// Enter and keypad Enter press the focused button, as Space does.
class TeclasBotoes : public QObject {
 public:
  using QObject::QObject;
  // Returning true ends the event here; returning false lets it carry on to its receiver. Enter
  // therefore keeps its usual meaning in text fields and other widgets that are not buttons, and
  // on disabled buttons.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier itself, so that one is allowed; Ctrl+Enter,
    // Shift+Enter and the like pass through untouched.
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b || !b->isEnabled()) return false;  // key events reach the focus widget only
    // Repeats from a held key are consumed without a click, so holding Enter presses the button
    // once.
    if (!k->isAutoRepeat()) b->animateClick();
    return true;
  }
};
}  // namespace

void instalarTeclas(QApplication& app) {
  // The object name marks the filter as present, which makes a second call do nothing. The
  // application is its parent and deletes it.
  if (app.findChild<TeclasBotoes*>(QStringLiteral("teclasBotoes"), Qt::FindDirectChildrenOnly)) return;
  auto* t = new TeclasBotoes(&app);
  t->setObjectName(QStringLiteral("teclasBotoes"));
  app.installEventFilter(t);
}

void setEstilo(QPushButton* b, EstiloBotao estilo) {
  // The starting value also covers a number outside the enum, which would match no case.
  const char* nome = "tonal";
  switch (estilo) {
    case EstiloBotao::cheio:
      nome = "cheio";
      break;
    case EstiloBotao::tonal:
      nome = "tonal";
      break;
    case EstiloBotao::contorno:
      nome = "contorno";
      break;
    case EstiloBotao::texto:
      nome = "texto";
      break;
  }
  // The text must match the selectors in folhaEstilo() exactly; a name without a selector gets the
  // base button look.
  b->setProperty("estilo", QString::fromLatin1(nome));
  // Qt does not evaluate property selectors again when a property changes, so the button is
  // unpolished and polished after the write. Without this, a button already on screen would keep
  // its former style.
  b->style()->unpolish(b);
  b->style()->polish(b);
}

// Without a parent the caller owns the button until a layout or another widget adopts it.
QPushButton* botao(const QString& texto, EstiloBotao estilo, QWidget* pai) {
  auto* b = new QPushButton(texto, pai);
  b->setCursor(Qt::PointingHandCursor);
  b->setIconSize(QSize(18, 18));
  setEstilo(b, estilo);
  return b;
}

}  // namespace skirmara::kit
