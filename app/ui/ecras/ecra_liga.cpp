// The league screen: one GET of the league answer, shown over the fixed explanation of all leagues.
#include "ui/ecras/ecra_liga.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "logic/protocolo/api_liga.h"
#include "rede/erro_api.h"
#include "rede/sessao.h"
#include "ui/kit/barras.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace {

// A count, or nothing when the server sent none.
QString numero(std::optional<std::int64_t> n) {
  return n ? QString::number(*n) : QString();
}

QString texto(const std::string& s) {
  return QString::fromStdString(s);
}

// A dense row: a text on the left, a title with an optional subtitle, and a text on the right.
QWidget* linhaDensa(QWidget* pai, const QString& esquerda, const QString& titulo, bool negrito,
                    const QString& subtitulo, const QString& direita) {
  auto* w = new QWidget(pai);
  w->setMinimumHeight(subtitulo.isEmpty() ? 36 : 44);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(kit::medidas::m, 4, kit::medidas::m, 4);
  h->setSpacing(kit::medidas::m);
  // The test is for null, not empty: _comoFunciona passes QString(), which is null, and its rows
  // get no left column at all, while _top passes "" for a missing place and still gets the 48 px
  // column.
  if (!esquerda.isNull()) {  // an empty text keeps the column, so the ranking's names stay aligned
    auto* e = new detalhe::TextoCortado(esquerda, 13, 600, kit::branco(0.6), w);
    e->setFixedWidth(48);
    h->addWidget(e);
  }
  auto* v = new QVBoxLayout;
  v->setSpacing(1);
  auto* t = new detalhe::TextoCortado(titulo, 14, negrito ? 800 : 400,
                                      negrito ? kit::cor(kit::cores::secundario) : QColor(Qt::white), w);
  t->setObjectName(QStringLiteral("tituloLinha"));
  v->addWidget(t);
  if (!subtitulo.isEmpty()) v->addWidget(new detalhe::TextoCortado(subtitulo, 12, 400, kit::branco(0.55), w));
  // The title block takes all the spare width through its stretch of 1, so the right text keeps to
  // its own size, 240 px at most.
  h->addLayout(v, 1);
  auto* d = new detalhe::TextoCortado(direita, 12, negrito ? 700 : 400, kit::branco(0.7), w);
  d->setObjectName(QStringLiteral("direitaLinha"));
  d->setAlinhamento(Qt::AlignRight | Qt::AlignVCenter);
  d->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  d->setMaximumWidth(240);
  d->setInteiroAte(240);
  h->addWidget(d);
  return w;
}

}  // namespace

EcraLiga::EcraLiga(QWidget* pai) : EcraLiga(Sessao::eu(), pai) {}

EcraLiga::EcraLiga(Sessao& sessao, QWidget* pai) : kit::Pagina(pai), _sessao(sessao) {
  setObjectName(QStringLiteral("ecraLiga"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(new kit::BarraTitulo(QStringLiteral("League"), this));

  const auto rolavel = ecra::colunaRolavel(QStringLiteral("listaLiga"), 640);
  _lista = rolavel.area;
  _corpo = rolavel.corpo;
  _coluna = rolavel.coluna;

  // The loader calls _carregar through this lambda for its loads. _lista, _corpo and _coluna have
  // to be set before the first one, because _reconstruir builds straight into them.
  _carga = new kit::Carga(
      _lista, [this] { return _carregar(); }, this);
  // A failed reload keeps the table as it was, without a notice: the text shows only while nothing loaded.
  _carga->setFalhaRecarga(kit::Carga::FalhaRecarga::silencio);
  _carga->puxarParaAtualizar(_lista);
  v->addWidget(_carga, 1);
  // The first load starts last, once the reload policy is set and the loader is in the layout.
  _carga->recarregar();
}

EcraLiga::~EcraLiga() = default;

// Fetches the league answer and, on success, stores it and rebuilds the column. Everything from
// the server stays in the local `r` until the reply is complete, so a failed request leaves _liga
// and _ranking as they were.
QCoro::Task<void> EcraLiga::_carregar() {
  QPointer<EcraLiga> self(this);
  std::optional<protocolo::api::TabelaLiga> r;
  try {
    // The page can be destroyed while this waits, so after it no member may be touched before
    // `self` is checked.
    r = co_await _sessao.pedir(protocolo::api::LerLiga{});
  } catch (const std::exception& e) {
    // The table stays; the block shows the text alone only while nothing was loaded.
    if (self) _erroTexto = textoErro(e);
    // Rethrown so that the loader, which awaits this task, learns of the failure; _erroTexto only
    // keeps the wording.
    throw;
  }
  // A reply that arrives after the page is gone, or while it is not showing, is dropped whole:
  // neither the stored data nor the widgets change.
  if (!self || !mostrada()) co_return;
  _liga = r->liga;
  _ranking = std::move(r->ranking);
  _erroTexto.reset();
  _reconstruir();
}

// Rebuilds the whole column from _liga, _ranking and the session's profile. The only thing carried
// over from the old widgets is whether the explanation was open.
void EcraLiga::_reconstruir() {
  // Has to be read before the column is emptied. _comoFunciona passes the value to the new
  // Expansivel, so a reload does not fold a section the player had opened.
  if (_explicacao) _explicacaoAberta = _explicacao->aberto();
  // Cleared before the widgets go, so that explicacao() gives null rather than a pointer to the
  // previous build when the return below leaves the column empty.
  _explicacao = nullptr;
  kit::esvaziar(_coluna);
  if (!_liga) return;
  _coluna->addWidget(_painel(*_liga));

  // Last season, from the profile.
  const auto& perfil = _sessao.perfil();
  // The conditional yields a temporary optional, empty without a profile; binding it to a const
  // reference keeps it alive for the whole if block. Without a past season the line is simply not
  // added.
  if (const auto& ant = perfil ? perfil->temporadaAnterior : std::nullopt) {
    auto* t = new detalhe::TextoCortado(
        QStringLiteral("Last season: ") + texto(ant->liga) + QStringLiteral(" · prize ") +
            ecra::textoMoedas(static_cast<double>(ant->premio)) + QStringLiteral(" coins"),
        14, 500, kit::branco(0.8), _corpo);
    t->setObjectName(QStringLiteral("temporadaAnterior"));
    _coluna->addWidget(t);
  }
  _coluna->addWidget(_comoFunciona());
  _coluna->addSpacing(kit::medidas::s);
  _top();
  _coluna->addStretch(1);
}

// Builds the panel with the player's own league. The caller puts it in the column; the widget
// already has _corpo as its parent.
QWidget* EcraLiga::_painel(const ResumoLiga& l) {
  auto* painel = new kit::Superficie(_corpo);
  painel->setObjectName(QStringLiteral("painelLiga"));
  painel->setBorda(kit::comOpacidade(kit::cores::secundario, 0.6), 1);
  auto* v = new QVBoxLayout(painel);
  v->setContentsMargins(kit::medidas::xl, kit::medidas::l, kit::medidas::xl, kit::medidas::l);
  v->setSpacing(kit::medidas::s);
  auto* nome = new detalhe::TextoCortado(texto(l.nome) + QStringLiteral(" league"), 26, 900,
                                         kit::cor(kit::cores::secundario), painel);
  nome->setObjectName(QStringLiteral("nomeLiga"));
  v->addWidget(nome);
  // Without a place the line ends at the RP, rather than with a bare "#".
  QString rp = QString::number(l.rp) + QStringLiteral(" RP");
  if (l.posicao) rp += QStringLiteral(" · #") + QString::number(*l.posicao);
  auto* linhaRp = new detalhe::TextoCortado(rp, 15, 600, Qt::white, painel);
  linhaRp->setObjectName(QStringLiteral("rpLiga"));
  v->addWidget(linhaRp);
  // The bar and the "Next league" line come as a pair. l.proxima is read below without a check of
  // its own, so liga::progresso must give a value only when there is a next threshold.
  if (const auto progresso = liga::progresso(l)) {
    auto* barra = new detalhe::Barra(8, *progresso, kit::cor(kit::cores::primario), painel);
    barra->setObjectName(QStringLiteral("barraLiga"));
    v->addWidget(barra);
    auto* proxima = new detalhe::TextoCortado(QStringLiteral("Next league at %1 RP").arg(*l.proxima), 12, 400,
                                              kit::branco(0.6), painel);
    proxima->setObjectName(QStringLiteral("proximaLiga"));
    v->addWidget(proxima);
  }
  auto* efeito = ecra::etiqueta(painel, 13, 400, kit::branco(0.75),
                                QStringLiteral("Coins ×") + texto(liga::decimal(l.multiplicador)) +
                                    QStringLiteral(" · card advantages count ") +
                                    texto(liga::decimal(l.vantagemPct)) + QStringLiteral("% in Competitive"));
  efeito->setObjectName(QStringLiteral("efeitoLiga"));
  efeito->setWordWrap(true);
  v->addWidget(efeito);
  return painel;
}

// Builds the explanation from the fixed table in logic/liga, not from the server's answer, so its
// rows do not depend on the player's data.
QWidget* EcraLiga::_comoFunciona() {
  // Created without a parent; it is handed to the Expansivel once it is filled, at the end of the
  // method.
  auto* conteudo = new QWidget;
  auto* v = new QVBoxLayout(conteudo);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  for (const Liga& l : liga::tabela()) {
    // The top league is recognised by its name, so renaming "Legend" in the table would turn its
    // subtitle into the ordinary one. With an rpMin of 500, any other league reads "From 500 RP".
    const QString sub = l.nome == "Legend" ? QStringLiteral("Top 100 above %1 RP").arg(l.rpMin)
                                           : QStringLiteral("From %1 RP").arg(l.rpMin);
    auto* linha = linhaDensa(conteudo, QString(), texto(l.nome), false, sub,
                             QStringLiteral("coins ×") + texto(liga::multiplicador(l.multiplicador)) +
                                 QStringLiteral(" · cards %1%").arg(l.vantagemPct));
    linha->setObjectName(QStringLiteral("ligaTabela_") + texto(l.nome));
    v->addWidget(linha);
  }
  auto* nota =
      ecra::etiqueta(conteudo, 12, 400, kit::branco(0.55),
                     QStringLiteral("RP only in Competitive: win +25, lose −20 (leaving or idling counts as "
                                    "a loss). Every month the season ends: you get a prize in coins for "
                                    "your league and drop one league."));
  nota->setWordWrap(true);
  nota->setContentsMargins(kit::medidas::m, kit::medidas::s, kit::medidas::m, kit::medidas::s);
  v->addWidget(nota);
  _explicacao = new kit::Expansivel(QStringLiteral("How leagues work"), conteudo, _explicacaoAberta, _corpo);
  _explicacao->setObjectName(QStringLiteral("comoFunciona"));
  return _explicacao;
}

// Adds its parts to _coluna itself instead of returning a widget, so the place of the call in
// _reconstruir decides where the ranking appears.
void EcraLiga::_top() {
  _coluna->addWidget(
      ecra::etiqueta(_corpo, 16, 700, kit::cor(kit::cores::secundario), QStringLiteral("Top 100")));
  if (_ranking.empty()) {
    auto* vazio = ecra::etiqueta(_corpo, 14, 400, kit::branco(0.6), QStringLiteral("No ranked players yet."));
    vazio->setObjectName(QStringLiteral("rankingVazio"));
    _coluna->addWidget(vazio);
    return;
  }
  const auto& perfil = _sessao.perfil();
  // Stays empty without a profile, and then no row is marked as the player's.
  std::optional<std::int64_t> eu;
  if (perfil) eu = perfil->id;
  auto* tabela = new kit::Superficie(_corpo);
  tabela->setObjectName(QStringLiteral("tabelaRanking"));
  auto* v = new QVBoxLayout(tabela);
  v->setContentsMargins(0, 4, 0, 4);
  v->setSpacing(0);
  int i = 0;
  for (const EntradaRanking& e : _ranking) {
    // Both ids must be present: an entry without an id is never taken for the player, even if the
    // names match.
    const bool meu = eu && e.id && *eu == *e.id;
    // A part the server left out is left out of the row too, never shown as a bare "#" or " RP".
    const QString esquerda =
        e.posicao ? QStringLiteral("#") + QString::number(*e.posicao) : QStringLiteral("");
    QString direita = texto(e.liga);
    // The separator goes in only between two parts: league "Gold" with 1200 RP gives "Gold · 1200
    // RP", 1200 RP without a league gives "1200 RP", and a league without RP stands alone.
    if (e.rp)
      direita +=
          (direita.isEmpty() ? QString() : QStringLiteral(" · ")) + numero(e.rp) + QStringLiteral(" RP");
    auto* linha = linhaDensa(tabela, esquerda, texto(e.nome), meu, QString(), direita);
    // Numbered by order in the list, from 0, not by the place sent by the server, so names stay
    // unique when places are missing or tied. The name must be set before the style sheet below,
    // which uses it as its selector.
    linha->setObjectName(QStringLiteral("ranking_%1").arg(i++));
    linha->setProperty("meu", meu);
    if (meu) {
      // Lets the plain widget paint a style sheet background. The selector by object name keeps
      // the tint on the row itself instead of passing it down to its labels.
      linha->setAttribute(Qt::WA_StyledBackground);
      linha->setStyleSheet(QStringLiteral("#%1 { background: rgba(241,210,122,22); border-radius: 8px; }")
                               .arg(linha->objectName()));
    }
    v->addWidget(linha);
  }
  _coluna->addWidget(tabela);
}

}  // namespace skirmara
