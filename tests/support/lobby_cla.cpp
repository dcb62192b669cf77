// The clan model of the test lobby.
#include "support/lobby_cla.h"

#include <algorithm>
#include <cctype>

#include <QTimer>
#include <QUrlQuery>

namespace skirmara::teste {

using nlohmann::json;

namespace {

// Keeps a small clan world in memory and plays the server's part for it, over both HTTP requests
// and the lobby channel. `clas` holds the clans and `meuCla` says which one the player is in; the
// profile, the clan answer and the permission checks are all derived from these two at each
// request. Requests enter through _tratar, which lets _responder apply the change and build the
// answer, then marks the answer as held if its path is in `reter`. Chat takes the other route:
// frames received on the channel come back through mensagem.
std::string minusculas(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

Resposta erro(const std::string& texto, int estado = 400) {
  return Resposta::de({{"erro", texto}}, estado);
}

}  // namespace

// The lobby becomes the QObject parent and deletes this object, so callers create it with new and
// do not delete it.
LobbyCla::LobbyCla(LobbyTeste& lobby, std::int64_t eu, std::string nome)
    : QObject(&lobby), _lobby(lobby), _eu(eu), _nome(std::move(nome)) {
  _lobby.setManipulador([this](const PedidoGravado& p) { return _tratar(p); });
  connect(&_lobby, &LobbyTeste::frameRecebido, this, [this](const QString& f) {
    // Parsing without exceptions turns broken text into a discarded value, which is not an object
    // and is dropped by the next check.
    const json j = json::parse(f.toStdString(), nullptr, false);
    if (!ecoarChat || !j.is_object() || j.value("t", "") != "chat" || !j.contains("texto")) return;
    if (!meuCla) return;
    mensagem(_proximaMensagem++, _eu, _nome, j["texto"].get<std::string>());
  });
}

LobbyCla::Cla* LobbyCla::cla(std::int64_t id) {
  for (auto& c : clas)
    if (c.id == id) return &c;
  return nullptr;
}

// The member is erased while `meuCla` still points to the clan, since the lookup needs it. The
// frame goes last, so a client that reloads on it already finds itself without a clan. It is sent
// even if the player was in none.
void LobbyCla::expulsarEu() {
  if (Cla* c = meuCla ? cla(*meuCla) : nullptr)
    std::erase_if(c->membros, [this](const Membro& m) { return m.id == _eu; });
  meuCla.reset();
  _lobby.enviar(json{{"t", "cla"}});
}

void LobbyCla::mensagem(std::int64_t id, std::int64_t jogador, const std::optional<std::string>& nome,
                        const std::string& texto) {
  _lobby.enviar(json{{"t", "chat"},
                     {"m",
                      {{"id", id},
                       {"jogador", jogador},
                       {"nome", nome ? json(*nome) : json(nullptr)},
                       {"texto", texto},
                       {"ts", 1700000000000}}}});
}

// With n = 10 and porVez = 4 the timer sends 4, 4 and 2 frames in three turns, leaving the event
// loop free to run in between. `enviadas` is both the progress and the stop condition, so run one
// flood at a time: a second call resets the count for the first.
void LobbyCla::rajada(int n, int porVez, std::int64_t jogador, const std::string& nome) {
  auto* t = new QTimer(this);
  t->setInterval(0);
  connect(t, &QTimer::timeout, this, [this, t, n, porVez, jogador, nome] {
    for (int k = 0; k < porVez && enviadas < n; ++k, ++enviadas)
      mensagem(_proximaMensagem++, jogador, nome, "flood " + std::to_string(enviadas));
    if (enviadas >= n) {
      // The timer is stopped and deleted later because this code runs inside its own signal.
      t->stop();
      t->deleteLater();
    }
  });
  enviadas = 0;
  t->start();
}

// "cla" stays null when `meuCla` is empty or names a clan that is not in `clas`.
json LobbyCla::perfil() const {
  json p{{"id", _eu}, {"nome", _nome}, {"nivel", 7}, {"moeda", 1250}, {"termos", true}, {"cla", nullptr}};
  if (meuCla)
    for (const auto& c : clas)
      if (c.id == *meuCla) p["cla"] = {{"nome", c.nome}, {"tag", c.tag}};
  return p;
}

json LobbyCla::_respostaCla() const {
  json r{{"cla", nullptr}, {"membros", nullptr}};
  if (!meuCla) return r;
  for (const auto& c : clas) {
    if (c.id != *meuCla) continue;
    const bool lider = c.lider == _eu;
    r["cla"] = {{"nome", c.nome}, {"tag", c.tag}, {"max", c.max}, {"aberto", c.aberto}, {"souLider", lider}};
    // The key is left out entirely for ordinary members, not sent as null.
    if (lider || codigoParaTodos) r["cla"]["codigo"] = c.codigo;
    json m = json::array();
    for (const auto& x : c.membros)
      m.push_back({{"id", x.id},
                   {"nome", x.nome},
                   {"papel", x.id == c.lider ? "lider" : "membro"},
                   {"silenciado", x.silenciado},
                   {"online", x.online},
                   {"vitorias", x.vitorias},
                   {"abates", x.abates}});
    r["membros"] = m;
  }
  return r;
}

std::optional<Resposta> LobbyCla::_tratar(const PedidoGravado& p) {
  auto r = _responder(p);
  // The change has already been made at this point; only the answer waits.
  if (r && reter.contains(p.caminho)) r->reter = true;
  return r;
}

std::optional<Resposta> LobbyCla::_responder(const PedidoGravado& p) {
  const QString& c = p.caminho;
  const json corpo = p.metodo == "POST" ? p.json() : json();
  if (p.metodo == "GET" && c == QLatin1String("/api/eu")) return Resposta::de(perfil());
  if (p.metodo == "GET" && c == QLatin1String("/api/cla")) return Resposta::de(_respostaCla());
  if (p.metodo == "GET" && c == QLatin1String("/api/cla/mensagens")) {
    if (erroHistorico) return erro(*erroHistorico, 500);
    // Sent as it stands, without being parsed or built as JSON; a player without a clan gets the
    // empty list below instead.
    if (meuCla && !historicoTexto.isEmpty()) return Resposta{200, historicoTexto};
    return Resposta::de({{"mensagens", meuCla ? historico : json::array()}});
  }
  if (p.metodo == "GET" && c == QLatin1String("/api/clas")) {
    // Percent escapes are decoded before the comparison. An empty query matches every clan;
    // otherwise the text may occur anywhere in the name or the tag, ignoring the case of ASCII
    // letters.
    const std::string q = minusculas(
        QUrlQuery(p.consulta).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).toStdString());
    json l = json::array();
    for (const auto& x : clas) {
      if (!q.empty() && minusculas(x.nome).find(q) == std::string::npos &&
          minusculas(x.tag).find(q) == std::string::npos)
        continue;
      l.push_back({{"id", x.id},
                   {"nome", x.nome},
                   {"tag", x.tag},
                   {"membros", static_cast<int>(x.membros.size()) + x.membrosExtra},
                   {"max", x.max},
                   {"aberto", x.aberto}});
    }
    return Resposta::de({{"clas", l}});
  }
  if (p.metodo != "POST") return std::nullopt;
  auto eu = [this] { return Membro{_eu, _nome, false, true, 12, 80}; };
  if (c == QLatin1String("/api/clas")) {
    if (meuCla) return erro("You are already in a clan.");
    Cla n;
    // The id is taken before the name and tag are checked, so a rejected request uses one up: if
    // it took 100, the next clan gets 101.
    n.id = _proximoId++;
    n.nome = corpo.value("nome", "");
    n.tag = corpo.value("tag", "");
    n.aberto = corpo.value("aberto", false);
    n.codigo = "K7Q2ZX";
    n.lider = _eu;
    n.membros = {eu()};
    // Sizes are bytes of UTF-8, so an accented letter counts as two.
    if (n.nome.size() < 3 || n.nome.size() > 20) return erro("The clan name needs 3 to 20 characters.");
    if (n.tag.size() < 2 || n.tag.size() > 5) return erro("The tag needs 2 to 5 letters or numbers.");
    // Adding may move the vector's contents, which makes pointers obtained earlier from cla()
    // invalid.
    clas.push_back(n);
    meuCla = n.id;
    return Resposta::de(_respostaCla());
  }
  if (c == QLatin1String("/api/cla/entrar")) {
    Cla* alvo = nullptr;
    if (corpo.contains("id") && corpo["id"].is_number_integer()) alvo = cla(corpo["id"].get<std::int64_t>());
    if (corpo.contains("codigo") && corpo["codigo"].is_string())
      for (auto& x : clas)
        if (x.codigo == corpo["codigo"].get<std::string>()) alvo = &x;
    if (!alvo) return erro("No clan with that code.");
    // Sending a code is what opens a closed clan; joining by id alone works only while the clan is
    // open.
    if (!corpo.contains("codigo") && !alvo->aberto) return erro("This clan is invite only.");
    alvo->membros.push_back(eu());
    meuCla = alvo->id;
    return Resposta::de(_respostaCla());
  }
  // Null both without a clan and when the clan has gone from `clas`; the branches below check it
  // before use.
  Cla* meu = meuCla ? cla(*meuCla) : nullptr;
  if (c == QLatin1String("/api/cla/sair")) {
    if (meu) std::erase_if(meu->membros, [this](const Membro& m) { return m.id == _eu; });
    meuCla.reset();
    return Resposta::de({{"ok", true}});
  }
  if (c == QLatin1String("/api/cla/config") || c == QLatin1String("/api/cla/silenciar") ||
      c == QLatin1String("/api/cla/expulsar")) {
    // Membership is checked before leadership, because the second test reads through the pointer.
    if (!meu) return erro("You are not in a clan.");
    if (meu->lider != _eu) return erro("Only the leader can do that.", 403);
    if (c.endsWith(QLatin1String("config"))) {
      if (corpo.contains("aberto") && corpo["aberto"].is_boolean()) meu->aberto = corpo["aberto"].get<bool>();
      // Shares the counter with clan ids, so each new code differs: at 100 the code is "N100QZ"
      // and the next clan created gets 101.
      if (corpo.value("novoCodigo", false)) meu->codigo = "N" + std::to_string(_proximoId++) + "QZ";
    } else {
      // A missing player becomes 0, which changes nothing unless a member has that id.
      const std::int64_t j = corpo.value("jogador", std::int64_t{0});
      if (c.endsWith(QLatin1String("expulsar"))) {
        std::erase_if(meu->membros, [j](const Membro& m) { return m.id == j; });
      } else {
        for (auto& m : meu->membros)
          if (m.id == j) m.silenciado = corpo.value("minutos", 0) > 0;
      }
    }
    return Resposta::de(_respostaCla());
  }
  if (c == QLatin1String("/api/bloquear")) {
    if (erroBloquear) return erro(*erroBloquear);
    return Resposta::de({{"ok", true}});
  }
  if (c == QLatin1String("/api/denunciar")) return Resposta::de({{"ok", true}});
  return std::nullopt;
}

}  // namespace skirmara::teste
