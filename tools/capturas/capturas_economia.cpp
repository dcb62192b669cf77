// Pictures of the inventory and market against the test lobby's economy, at two window sizes; run the tool
// again with QT_SCALE_FACTOR=2 for the device-pixel pictures.
#include <cstdio>

#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/tarefas.h"
#include "support/economia_ui.h"
#include "support/ecras_acesso.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_mercado.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

// The condition is false on purpose, so esperarAte runs to its time limit and serves as a plain
// pause of ms milliseconds.
void descansar(int ms = 120) {
  esperarAte([] { return false; }, ms);
}

void foto(QWidget* w, const QString& pasta, const QString& nome, const QString& sufixo) {
  descansar();
  const QString f = QDir(pasta).filePath(nome + sufixo + QStringLiteral(".png"));
  w->window()->grab().save(f);
  std::printf("%s\n", qPrintable(f));
}

// Fills the lobby model with one player's cards, items and listings, and must run before ligar()
// so that the session finds them. Times are offsets from agora in milliseconds: 90 * 60'000 is 90
// minutes ahead, 20 * 3'600'000 is 20 hours ahead, and agora - 1000 has already passed by one
// second.
void povoar(LobbyEconomia& eco, qint64 agora) {
  eco.perfil["moeda"] = 120;
  eco.nft = {{"101007", 1}, {"301309", 1}, {"305213", 1}};
  eco.porNft(0, "personagem", 101007, agora - 1000);
  eco.porItem(0, "arma", eco.darItem(205008, 40), agora + 90 * 60'000);
  eco.porNft(0, "helmet", 301309);
  eco.porNft(0, "vest", 302111);  // not in the wallet
  eco.porItem(1, "personagem", eco.darItem(103004, 15));
  eco.porNft(1, "boots", 305213, agora + 20 * 3'600'000);
  // anunciar() needs the identifier that darItem() returns, so the item is created first and then
  // put up for sale.
  const auto listado = eco.darItem(301205, 12);
  eco.anunciar(listado, 18);
  eco.darItem(304109, 30);
  eco.darItem(206003, 9);
  // Three listings with edge cases, a very long seller name and a listing with no seller name
  // among them. The loop below appends ten more, priced 40 to 49, which makes thirteen.
  eco.outros = {{"o1", 204006, 120, 80, std::string("Bruno")},
                {"o2", 101010, 350, 120, std::string("a_really_long_seller_name_that_keeps_going")},
                {"o3", 303101, 5, 4, std::nullopt}};
  // Enough rows to scroll, so the end of the list shows beside the floating Sell button.
  for (int i = 0; i < 10; ++i)
    eco.outros.push_back(
        {"m" + std::to_string(i), i % 2 ? 204006 : 302111, 40.0 + i, 30, std::string("Cora")});
}

}  // namespace

void capturarEconomia(const QString& pasta) {
  const QString escala = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    const QString sufixo =
        QStringLiteral("_%1x%2_s%3").arg(tamanho.width()).arg(tamanho.height()).arg(escala);
    // A new environment for each size, so the open tab, chosen set and filters of the first pass
    // don't carry into the second.
    AmbienteEconomia t;
    t.app->resize(tamanho);
    povoar(t.eco, t.agora());
    if (!t.ligar()) {
      std::printf("the session did not start\n");
      return;
    }
    auto* inv = t.abrir(new EcraInventario(0, *t.a.sessao));
    // Waits for the load to end and for the seven rows, since pictures and the linhas()[2] below
    // depend on them.
    esperarAte([&] { return !inv->carga()->aCarregar() && inv->linhas().size() == 7; });
    foto(inv, pasta, QStringLiteral("inventario_conjuntoA"), sufixo);
    inv->setConjunto(1);
    foto(inv, pasta, QStringLiteral("inventario_conjuntoB"), sufixo);
    inv->setConjunto(0);
    if (auto* r = inv->findChild<QScrollArea*>())
      r->verticalScrollBar()->setValue(r->verticalScrollBar()->maximum());
    foto(inv, pasta, QStringLiteral("inventario_fim"), sufixo);
    // Started in the background because this function must go on to photograph the open sheet and
    // then dismiss it.
    emFundo(EcrasAcesso::escolher(*inv, "helmet", inv->linhas()[2]->entrada()));
    foto(inv, pasta, QStringLiteral("inventario_escolha"), sufixo);
    if (auto* f = t.aberto<kit::Folha>()) f->dispensar();
    descansar();
    inv->setAba(1);
    foto(inv, pasta, QStringLiteral("inventario_itens"), sufixo);
    // back() needs at least one item row; povoar() supplies them.
    emFundo(EcrasAcesso::acao(*inv, "vender", inv->linhasItens().back()->item()));
    if (auto* d = t.aberto<kit::Dialogo>()) {
      foto(inv, pasta, QStringLiteral("inventario_preco"), sufixo);
      d->dispensar();
    }
    descansar();
    inv->fechar();
    descansar();

    auto* m = t.abrir(new EcraMercado(*t.a.sessao));
    esperarAte([&] { return !m->aCarregar() && !m->linhas().empty(); });
    foto(m, pasta, QStringLiteral("mercado_todos"), sufixo);
    m->lista()->verticalScrollBar()->setValue(m->lista()->verticalScrollBar()->maximum());
    foto(m, pasta, QStringLiteral("mercado_fim"), sufixo);
    m->setLugar(std::string("arma"));
    esperarAte([&] { return !m->carga()->aCarregar(); });
    foto(m, pasta, QStringLiteral("mercado_filtro_arma"), sufixo);
    m->setLugar(std::nullopt);
    m->setMeus(true);
    esperarAte([&] { return !m->carga()->aCarregar(); });
    foto(m, pasta, QStringLiteral("mercado_meus"), sufixo);
    // The "mine" switch stays on, so both filters apply together and the list has nothing to show.
    m->setLugar(std::string("pants"));
    esperarAte([&] { return !m->carga()->aCarregar(); });
    foto(m, pasta, QStringLiteral("mercado_vazio"), sufixo);
    m->fechar();
    descansar();
  }
}
