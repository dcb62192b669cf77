// The kit's string helpers: server strings into Qt, the one rule for cutting a text to a length, and the
// small conversions every screen needs.
#pragma once

#include <algorithm>
#include <string>

#include <QString>

namespace skirmara::kit {

inline QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Characters (code points), counting a surrogate pair once.
inline int caracteres(const QString& t) {
  int n = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) ++i;
    ++n;
  }
  return n;
}

// A text cut to at most `maximo` characters, the cut one ending with "…" (the same rule as the cleaning of
// received texts). A character outside the basic plane is never split in half.
inline QString abreviar(const QString& t, int maximo) {
  if (t.size() <= maximo) return t;  // fewer units than the bound: fewer characters too
  if (caracteres(t) <= maximo) return t;
  const int manter = std::max(0, maximo - 1);
  qsizetype i = 0;
  for (int n = 0; n < manter && i < t.size(); ++n) {
    if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) ++i;
    ++i;
  }
  return maximo > 0 ? t.left(i) + QStringLiteral("…") : QString();
}

// A number as the server gave it: 1 → "1", 1.2 → "1.2".
inline QString textoNumero(double v) {
  return QString::number(v, 'g', 12);
}

// A push button's label: "&" is a mnemonic marker there.
inline QString rotuloBotao(const QString& t) {
  QString r = t;
  return r.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace skirmara::kit
