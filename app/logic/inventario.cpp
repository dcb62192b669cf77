// Readers of the inventory and market answers.
#include "logic/inventario.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace lj = skirmara::json;

namespace skirmara::inventario {

namespace {

// A card number written as decimal digits only.
std::optional<int> numeroCarta(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::optional<int> modeloDe(const json& v) {
  const json* m = lj::campo(v, "modelo");
  if (!m) return std::nullopt;
  const auto i = lj::inteiro(*m);
  if (!i || *i < 0 || *i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*i);
}

}  // namespace

// A name from the server as a row shows it.
static std::string nomeLimpo(const json& v, std::string_view chave) {
  return texto::limpar(lj::textoLeniente(v, chave), texto::maxNome, texto::Forma::linha);
}

const std::vector<NomeLugar>& nomesLugares() {
  static const std::vector<NomeLugar> n = {
      {"personagem", "Character"}, {"arma", "Weapon"}, {"helmet", "Helmet"}, {"vest", "Vest"},
      {"armour", "Armour"},        {"pants", "Pants"}, {"boots", "Boots"},
  };
  return n;
}

std::string nomeLugar(const std::string& chave) {
  for (const auto& n : nomesLugares())
    if (n.chave == chave) return n.nome;
  return chave;
}

Lugares lugares(const json* inv) {
  Lugares l;
  if (!inv) return l;
  const json* lg = lj::campo(*inv, "lugares");
  if (!lg || !lg->is_object()) return l;
  if (const json* cs = lj::campo(*lg, "conjuntos"); cs && cs->is_array())
    for (const auto& c : *cs) {
      if (l.conjuntos.size() >= maxConjuntos) break;
      l.conjuntos.push_back(c.is_object() ? c : json::object());
    }
  l.ativo = lj::contagemLeniente(*lg, "ativo", 0);
  if (const json* e = lj::campo(*lg, "esperaHoras"); e && e->is_number()) l.esperaHoras = *e;
  return l;
}

const json* entrada(const json& conjunto, const std::string& lugar) {
  const json* e = lj::campo(conjunto, lugar);
  return e && e->is_object() ? e : nullptr;
}

const Carta* cartaDe(const json* e) {
  if (!e) return nullptr;
  const auto m = modeloDe(*e);
  return m ? catalogo::carta(*m) : nullptr;
}

bool eNft(const json* e) {
  return e && lj::textoLeniente(*e, "origem") == "nft";
}

int horasBloqueio(const json* e, std::int64_t agoraMs) {
  if (!e) return 0;
  const auto ate = lj::numero(*e, "bloqueadoAte");
  if (!ate || !std::isfinite(*ate)) return 0;
  const double horas = std::ceil((*ate - static_cast<double>(agoraMs)) / static_cast<double>(horaMs));
  if (!(horas >= 1)) return 0;
  // A lock years away still reads as a number of hours, not an overflow.
  return static_cast<int>(std::min(horas, 1e6));
}

bool naCarteira(const json* inv, int modelo) {
  if (!inv) return false;
  const json* nft = lj::campo(*inv, "nft");
  return nft && nft->is_object() && nft->contains(std::to_string(modelo));
}

std::vector<ItemJogo> itens(const json* inv) {
  std::vector<ItemJogo> r;
  if (!inv) return r;
  const json* lista = lj::campo(*inv, "itens");
  if (!lista || !lista->is_array()) return r;
  r.reserve(std::min(lista->size(), maxItens));
  for (const auto& v : *lista) {
    if (r.size() >= maxItens) break;
    if (!v.is_object()) continue;
    ItemJogo i;
    if (const json* id = lj::campo(v, "id")) i.id = *id;
    i.modelo = modeloDe(v).value_or(0);
    i.nome = nomeLimpo(v, "nome");
    i.lugar = texto::limpar(lj::textoLeniente(v, "lugar"), texto::maxNome, texto::Forma::linha);
    i.raridade = lj::numeroLeniente(v, "raridade", 0);
    if (const json* x = lj::campo(v, "referencia")) i.referencia = *x;
    if (const json* x = lj::campo(v, "queima")) i.queima = *x;
    if (const json* a = lj::campo(v, "anuncio"); a && a->is_object()) {
      i.listado = true;
      if (const json* x = lj::campo(*a, "id")) i.anuncio = *x;
      if (const json* x = lj::campo(*a, "preco")) i.precoAnuncio = *x;
    }
    const json* eq = lj::campo(v, "equipado");
    i.equipado = eq && eq->is_array() && !eq->empty();
    r.push_back(std::move(i));
  }
  return r;
}

std::vector<std::string> acoes(const ItemJogo& item) {
  if (item.listado) return {"cancelar"};
  if (item.equipado) return {};
  return {"vender", "queimar"};
}

std::vector<Candidato> candidatos(const json* inv, const std::string& lugar) {
  std::vector<Candidato> nfts;
  std::vector<std::pair<double, Candidato>> jogo;
  if (!inv) return nfts;
  if (const json* nft = lj::campo(*inv, "nft"); nft && nft->is_object()) {
    std::size_t lidas = 0;
    for (const auto& [chave, _] : nft->items()) {
      if (++lidas > maxItens) break;
      const auto n = numeroCarta(chave);
      const Carta* c = n ? catalogo::carta(*n) : nullptr;
      if (!c || c->lugar != lugar) continue;
      nfts.push_back({c, true, c->nome, json{{"origem", "nft"}, {"ref", c->id}}});
    }
  }
  std::stable_sort(nfts.begin(), nfts.end(), [](const Candidato& a, const Candidato& b) {
    return a.carta->raridade > b.carta->raridade;
  });
  for (auto& i : itens(inv)) {
    if (i.lugar != lugar || i.listado) continue;
    jogo.push_back({i.raridade, {i.carta(), false, i.nome, json{{"origem", "jogo"}, {"ref", i.id}}}});
  }
  std::stable_sort(jogo.begin(), jogo.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [_, c] : jogo) nfts.push_back(std::move(c));
  if (nfts.size() > maxCandidatos) nfts.resize(maxCandidatos);
  return nfts;
}

std::optional<std::int64_t> preco(const std::string& texto) {
  const auto ini = texto.find_first_not_of(" \t\r\n\f\v");
  if (ini == std::string::npos) return std::nullopt;
  const auto fim = texto.find_last_not_of(" \t\r\n\f\v");
  std::string_view s(texto.data() + ini, fim - ini + 1);
  bool negativo = false;
  if (s.front() == '+' || s.front() == '-') {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    if (v > (std::numeric_limits<std::int64_t>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return negativo ? -v : v;
}

}  // namespace skirmara::inventario

namespace skirmara::mercado {

const std::vector<Filtro>& filtros() {
  static const std::vector<Filtro> f = {
      {std::nullopt, "All"},     {"personagem", "Character"}, {"arma", "Weapon"}, {"helmet", "Helmet"},
      {"vest", "Vest"},          {"armour", "Armour"},        {"pants", "Pants"}, {"boots", "Boots"},
      {"cosmetico", "Cosmetic"},
  };
  return f;
}

namespace {
std::string codificar(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}
}  // namespace

std::string caminho(const std::optional<std::string>& lugar, bool meus) {
  std::vector<std::string> partes;
  if (lugar) partes.push_back("lugar=" + codificar(*lugar));
  if (meus) partes.push_back("meus=1");
  std::string r = "/api/mercado";
  for (std::size_t i = 0; i < partes.size(); ++i) r += (i == 0 ? "?" : "&") + partes[i];
  return r;
}

std::optional<std::int64_t> lerPreco(const json& valor) {
  const auto p = lj::quantidade(valor);
  if (!p || *p < 0) return std::nullopt;
  return p;
}

std::vector<Anuncio> anuncios(const json& resposta) {
  std::vector<Anuncio> r;
  const json* lista = lj::campo(resposta, "anuncios");
  if (!lista || !lista->is_array()) return r;
  r.reserve(std::min(lista->size(), maxAnuncios));
  for (const auto& v : *lista) {
    if (r.size() >= maxAnuncios) break;
    if (!v.is_object()) continue;
    Anuncio a;
    if (const json* x = lj::campo(v, "id")) a.id = *x;
    if (const json* m = lj::campo(v, "modelo"))
      if (const auto i = lj::inteiro(*m); i && *i >= 0 && *i <= std::numeric_limits<int>::max())
        a.modelo = static_cast<int>(*i);
    a.nome = inventario::nomeLimpo(v, "nome");
    if (const json* x = lj::campo(v, "vendedorNome"); x && x->is_string())
      a.vendedorNome = inventario::nomeLimpo(v, "vendedorNome");
    if (const json* x = lj::campo(v, "referencia")) a.referencia = *x;
    if (const json* x = lj::campo(v, "preco")) a.preco = lerPreco(*x);
    a.meu = lj::flag(v, "meu");
    r.push_back(std::move(a));
  }
  return r;
}

}  // namespace skirmara::mercado
