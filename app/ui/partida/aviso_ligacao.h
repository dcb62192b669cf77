// The connection notice of an online match outside play.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace skirmara {
class FonteOnline;

namespace detalhe {

// _Aviso: the connection notice of an online match outside play.
class Aviso : public QWidget {
  Q_OBJECT
 public:
  explicit Aviso(QWidget* pai);
  void atualizar(const FonteOnline& fonte);
  QString titulo() const;
  QString linha() const;
  QPushButton* voltar() const { return _voltar; }

 signals:
  void voltou();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* _titulo;
  QLabel* _linha;
  QPushButton* _voltar;
};

}  // namespace detalhe
}  // namespace skirmara
