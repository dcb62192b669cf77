// The league screen: the player's league and progress, last season, how leagues work, the top 100.
#pragma once

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QString>

#include "logic/liga.h"
#include "ui/kit/paginas.h"

class QScrollArea;
class QVBoxLayout;

namespace skirmara {

class Sessao;

namespace kit {
class Carga;
class Expansivel;
}  // namespace kit

class EcraLiga : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraLiga(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit EcraLiga(Sessao& sessao, QWidget* pai = nullptr);
  ~EcraLiga() override;

  // --- State and parts, for tests and pictures ---
  const std::optional<ResumoLiga>& liga() const { return _liga; }
  const std::vector<EntradaRanking>& ranking() const { return _ranking; }
  const std::optional<QString>& erroTexto() const { return _erroTexto; }
  kit::Carga* carga() const { return _carga; }
  QScrollArea* lista() const { return _lista; }
  kit::Expansivel* explicacao() const { return _explicacao; }

 private:
  QCoro::Task<void> _carregar();
  void _reconstruir();
  QWidget* _painel(const ResumoLiga& l);
  QWidget* _comoFunciona();
  void _top();

  Sessao& _sessao;
  std::optional<ResumoLiga> _liga;
  std::vector<EntradaRanking> _ranking;
  std::optional<QString> _erroTexto;
  bool _explicacaoAberta = false;

  kit::Carga* _carga;
  QScrollArea* _lista;
  QWidget* _corpo;
  QVBoxLayout* _coluna;
  kit::Expansivel* _explicacao = nullptr;
};

}  // namespace skirmara
