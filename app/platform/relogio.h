// The one injectable source of time and timers, so tests control retries, pings and countdowns.
#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

namespace skirmara {

class Temporizador;

class Relogio {
 public:
  virtual ~Relogio() = default;
  // Monotonic milliseconds.
  virtual qint64 agoraMs() const = 0;
  // Wall-clock milliseconds since the epoch.
  virtual qint64 paredeMs() const = 0;

  // The real clock of the process.
  static Relogio& eu();

 protected:
  friend class Temporizador;
  virtual void agendar(Temporizador& t, qint64 ms) = 0;
  virtual void cancelar(Temporizador& t) = 0;
};

// A timer owned by its QObject parent; fires disparou() after the interval (repeatedly if asked).
class Temporizador : public QObject {
  Q_OBJECT
 public:
  explicit Temporizador(QObject* parent, Relogio& relogio = Relogio::eu());
  ~Temporizador() override;

  void iniciar(qint64 ms, bool repetir = false);
  void parar();
  bool ativo() const { return _ativo; }
  qint64 intervalo() const { return _ms; }
  bool repete() const { return _repetir; }
  Relogio& relogio() const { return _relogio; }

  // Called by the clock when the interval has run out.
  void disparar();

 signals:
  void disparou();

 private:
  friend class RelogioReal;
  Relogio& _relogio;
  QTimer _qt;  // used by the real clock only
  qint64 _ms = 0;
  bool _repetir = false;
  bool _ativo = false;
};

}  // namespace skirmara
