// The clan screen: search, join and create without a clan; members and the live clan chat with one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include "logic/cla.h"
#include "logic/protocolo/api_cla.h"
#include "rede/canal_lobby.h"
#include "ui/kit/acoes.h"
#include "ui/kit/paginas.h"

class QLabel;
class QPainter;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace skirmara {

class Sessao;

namespace kit {
class Carga;
class Segmentos;
class TextoCortado;
}  // namespace kit

namespace detalhe {

// The on/off switch of a dialog row.
class Interruptor : public QAbstractButton {
  Q_OBJECT
 public:
  explicit Interruptor(QWidget* pai = nullptr);
  QSize sizeHint() const override { return {44, 26}; }

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// One member: online dot, name with its marks, wins and kills, and the menu button on others' rows.
class LinhaMembro : public QWidget {
  Q_OBJECT
 public:
  LinhaMembro(const cla::Membro& membro, bool souLider, bool proprio, QWidget* pai = nullptr);
  const cla::Membro& membro() const { return _membro; }
  QPushButton* botaoMenu() const { return _menu; }  // null on the player's own row
  QStringList itens() const;
  QString nomeMostrado() const;

 signals:
  void acao(skirmara::cla::AcaoMembro acao);

 private:
  QCoro::Task<void> _abrir();
  cla::Membro _membro;
  std::vector<cla::EntradaMembro> _acoes;
  kit::TextoCortado* _nome;
  QPushButton* _menu = nullptr;
};

// One chat message as the panel shows it, wrapped at any character so a long word never runs across the
// column. Its text is laid out once per width; the panel paints it.
class LinhaMensagem {
 public:
  LinhaMensagem(const MensagemChat& m, bool propria);
  const MensagemChat& mensagem() const { return _m; }
  bool sistema() const { return _m.jogador == 0; }
  bool reage() const { return !sistema() && !_propria; }
  QString textoMostrado() const { return _texto; }

  // The row's height at a width; laid out again only when the width changes.
  int altura(int largura) const;
  void desenhar(QPainter& p, QPoint canto, int largura) const;
  int disposicoes() const { return _disposicoes; }  // layouts so far, one per width it was shown at

 private:
  void _dispor(int largura) const;
  MensagemChat _m;
  bool _propria;
  QString _texto;
  int _fimNome = 0;
  mutable QTextLayout _layout;
  mutable int _largura = -1;
  mutable int _altura = 0;
  mutable int _disposicoes = 0;
};

// The chat feed: one widget painting the rows in view, oldest at the top, kept at the end while the reader
// is there. A new message lays out only its own row, and changes are painted at most once a frame. Others'
// messages open their actions on a long press or a right click.
class ListaChat : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int pressaoLongaMs = 500;
  static constexpr int quadroMs = 16;
  explicit ListaChat(QWidget* pai = nullptr);
  ~ListaChat() override;

  // Follows the feed: rows gone at the top leave, new ones at the bottom join, the rest stay as laid out.
  void seguir(std::span<const MensagemChat> chat, std::optional<std::int64_t> eu);
  void irParaFim();

  std::vector<const LinhaMensagem*> linhas() const;
  // A row's place in the viewport (empty when out of range), and the row at a viewport point.
  QRect retangulo(std::size_t i) const;
  std::optional<std::size_t> linhaEm(QPoint ponto) const;
  int pinturas() const { return _pinturas; }
  int linhasCriadas() const { return _criadas; }  // rows built so far: one per message that arrived
  bool pinturaPendente() const;

 signals:
  void acoes(const skirmara::MensagemChat& m);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  int _larguraTexto() const;
  int _topo() const;     // y of the first row in the viewport: rows sit at the bottom while they are few
  bool _medida() const;  // every row's height is counted in _total at the current width
  void _medir();
  void _agendar();
  void _aplicar();
  std::vector<std::unique_ptr<LinhaMensagem>> _linhas;
  int _larguraMedida = -1;
  int _total = 0;              // the heights of all rows but the last _pendentes, at _larguraMedida
  std::size_t _pendentes = 0;  // rows at the end not laid out yet
  bool _noFim = true;
  QTimer* _quadro;
  QTimer* _longa;
  std::optional<std::size_t> _premida;
  QPoint _inicio;
  int _pinturas = 0;
  int _criadas = 0;
};

// The clan view: members beside the chat above 700 wide, on two tabs ("Chat" first) at 700 and below.
class VistaCla : public QWidget {
  Q_OBJECT
 public:
  static constexpr int larguraMembros = 260;
  static bool ladoALado(int largura) { return largura > 700; }
  VistaCla(QWidget* membros, QWidget* chat, QWidget* pai = nullptr);
  bool emLadoALado() const { return _ladoALado; }
  kit::Segmentos* abas() const { return _abas; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void _dispor(bool ladoALado);
  QWidget* _membros;
  QWidget* _chat;
  QWidget* _divisor;
  kit::Segmentos* _abas;
  QStackedWidget* _paginas;
  QWidget* _largo;
  bool _ladoALado = false;
  bool _disposta = false;
};

}  // namespace detalhe

class EcraCla : public kit::Pagina {
  Q_OBJECT
 public:
  static constexpr int maximoMensagem = 200;
  static constexpr int maximoNome = 20;
  static constexpr int maximoTag = 5;

  explicit EcraCla(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit EcraCla(Sessao& sessao, QWidget* pai = nullptr);

  const std::optional<ResumoCla>& meuCla() const { return _meuCla; }
  const std::vector<cla::Membro>& membros() const { return _membros; }
  const std::vector<ResumoCla>& clas() const { return _clas; }
  QString titulo() const;

  kit::Carga* carga() const { return _carga; }
  QLineEdit* campoProcura() const { return _procura; }
  QPushButton* botaoCodigo() const { return _botaoCodigo; }
  QPushButton* botaoCriar() const { return _botaoCriar; }
  QPushButton* botaoOpcoes() const { return _opcoes; }
  QWidget* vistaSemCla() const { return _semCla; }
  detalhe::VistaCla* vistaCla() const { return _vistaCla; }
  // "Join" of each result card, in order.
  std::vector<QPushButton*> botoesEntrar() const;
  std::vector<detalhe::LinhaMembro*> linhasMembros() const;
  std::vector<const detalhe::LinhaMensagem*> linhasChat() const;
  detalhe::ListaChat* listaChat() const { return _listaChat; }
  // The title as the bar shows it: elided to the bar's width.
  QString tituloMostrado() const;
  QLineEdit* campoMensagem() const { return _mensagem; }
  QStringList itensOpcoes() const;
  // The one action runner: which action runs, if any.
  const kit::Acoes& acoes() const { return *_acoes; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  friend class EcrasAcesso;  // captures and tests reach the actions below
  // Actions, reachable for tests and captures.
  QCoro::Task<void> _codigo();
  QCoro::Task<void> _criar();
  QCoro::Task<void> _menuOpcoes();
  QCoro::Task<void> _acoesMensagem(MensagemChat m);
  void _enviar();
  void _construir();
  QCoro::Task<void> _carregar();
  QCoro::Task<void> _procurar();
  void _aplicar(const protocolo::api::MeuCla& resposta);
  QCoro::Task<void> _entrar(protocolo::api::EntrarCla pedido);
  QCoro::Task<void> _criarCla(protocolo::api::CriarCla pedido);
  QCoro::Task<void> _dentro(const protocolo::api::MeuCla& r);
  QCoro::Task<void> _sair();
  template <class P>
  QCoro::Task<void> _mudarCla(P pedido);
  QCoro::Task<void> _acaoMembro(cla::Membro membro, cla::AcaoMembro acao);
  QCoro::Task<void> _bloquearMembro(std::int64_t id);
  QCoro::Task<void> _recarregarChat();
  void _marcarChat();
  std::optional<std::int64_t> _meuId() const;
  void _mudou();
  void _reconstruir();
  void _mostrarResultados();
  void _mostrarMembros();
  void _mostrarChat();
  void _mostrarTitulo();
  void _mostrarOcupado();

  Sessao& _sessao;
  kit::Acoes* _acoes;
  std::optional<ResumoCla> _meuCla;
  std::vector<cla::Membro> _membros;
  std::vector<ResumoCla> _clas;
  // Each profile the session hands out counts as a new one, even when it reads like an earlier one: the
  // reload it triggers is keyed by this count, not by its value.
  quint64 _versaoPerfilVista = 0;
  int _geracaoPerfil = 0;
  int _geracaoRecarga = -1;  // the profile that last triggered a reload
  std::size_t _ultimoTamanhoChat = 0;
  // The last line the feed held of a clan left behind (or of before a join whose history is not in yet):
  // it and what came before it are not shown. None: the whole feed is this clan's.
  std::optional<MensagemChat> _chatDesde;
  int _versao = 0;  // bumped whenever clan, members or results change
  int _versaoResultados = -1;
  int _versaoMembros = -1;

  kit::BarraTitulo* _barra = nullptr;
  QPushButton* _opcoes = nullptr;
  kit::Carga* _carga = nullptr;
  QStackedWidget* _vistas = nullptr;
  QWidget* _semCla = nullptr;
  QScrollArea* _rolarSemCla = nullptr;
  QLineEdit* _procura = nullptr;
  QPushButton* _botaoCodigo = nullptr;
  QPushButton* _botaoCriar = nullptr;
  QVBoxLayout* _listaClas = nullptr;
  detalhe::VistaCla* _vistaCla = nullptr;
  QLabel* _contagem = nullptr;
  QLabel* _codigoConvite = nullptr;
  QVBoxLayout* _listaMembros = nullptr;
  QLabel* _rotuloTitulo = nullptr;
  QString _tituloPleno;
  int _larguraTitulo = -1;
  detalhe::ListaChat* _listaChat = nullptr;
  QLineEdit* _mensagem = nullptr;
};

}  // namespace skirmara
