// One room's match, phases, players and frames.
#include "sala/sala.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "logic/catalogo.h"
#include "logic/json/analisar.h"

namespace skirmara::sala {

namespace ps = protocolo::sala;
namespace api = protocolo::api;

namespace {

constexpr double passo = 1.0 / passosPorSegundo;
// After a stall (a slow machine, a debugger) the room does not run a burst of steps to catch up: past this
// many the clock slips instead.
constexpr int maxPassosSeguidos = 30;
// Sample slots in a row without a sample before the player's soldier stops firing.
constexpr int maxSemAmostra = 3;

// Finite and at most 1 long, whatever a client sent.
V2 limitar(V2 v) {
  // One bad part discards both: NaN or infinity becomes the zero vector instead of spreading
  // through the simulation.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
  // For {300, 400} m is 400, the vector becomes {0.75, 1}, and clampLen brings its length of 1.25
  // down to 1.
  const double m = std::max(std::abs(v.x), std::abs(v.y));
  if (m > 1) v = v * (1 / m);  // before squaring, so huge parts cannot overflow
  return v.clampLen();
}

// The unit aim, or none for a zero or tiny one (the soldier keeps its facing).
std::optional<V2> direcao(V2 v) {
  // Bounding comes first, so a NaN aim turns into zero and ends as none.
  v = limitar(v);
  if (v.x * v.x + v.y * v.y <= regras::miraMinima2) return std::nullopt;
  return v.norm();
}

// escala is the number of steps per unit: 1.2345 with 100 becomes 123 / 100 = 1.23.
double arredondar(double v, double escala) {
  return std::round(v * escala) / escala;
}

std::string texto(const nlohmann::json& j) {
  return json::escrever(j);
}

// A card number the catalogue does not know is skipped, leaving its place without an item.
Equipamento equipamentoDe(const std::map<std::string, int>& eq) {
  Equipamento e;
  // The room only learns card numbers: each counts as a game item, the common case.
  for (const auto& [lugar, id] : eq)
    if (const Carta* c = catalogo::carta(id)) e.itens.insert_or_assign(lugar, ItemEq{*c, 1.0 / 3});
  return e;
}

// Any text other than "laranja" counts as blue.
Equipa equipaDe(const std::string& e) {
  return e == "laranja" ? Equipa::laranja : Equipa::azul;
}

// The lobby checks names; a room still never shows more than this of one.
std::string nomeCurto(const std::string& nome) {
  constexpr std::size_t maxNome = 64;
  if (nome.size() <= maxNome) return nome;
  // If bytes 63 and 64 form one character, byte 64 is a continuation byte, n drops to 63 and the
  // character is left out whole.
  std::size_t n = maxNome;
  while (n > 0 && (static_cast<unsigned char>(nome[n]) & 0xC0) == 0x80) --n;  // not inside a UTF-8 character
  return nome.substr(0, n);
}

// An id that does not fit an int becomes none instead of being cut down to some other player's
// number.
std::optional<int> jidCurto(const std::optional<std::int64_t>& jid) {
  if (!jid || *jid < 0 || *jid > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*jid);
}

}  // namespace

// Soldier i is paired with def.jogadores[i] in the second loop, while the teams are filled by
// colour in the first. The two agree only if the list names the three orange players before the
// three blue ones.
Partida partidaDe(const api::SalaAtribuida& def, double duracao) {
  if (def.jogadores.size() != lugares) throw std::invalid_argument("a room has six places");
  // Competitive matches are played without card bonuses: "everyone equal".
  const double fator = def.modo == "competitivo" ? 0 : 1;
  std::vector<Entrada> laranja, azul;
  for (const api::JogadorSala& l : def.jogadores)
    (equipaDe(l.equipa) == Equipa::laranja ? laranja : azul)
        .push_back({equipamentoDe(l.eq).loadout(fator), nomeCurto(l.nome)});
  Partida p(std::move(laranja), std::move(azul), static_cast<std::uint64_t>(def.semente));
  p.setMapa(def.mapa);
  p.tempoRestante = duracao;
  for (std::size_t i = 0; i < lugares; ++i) {
    const api::JogadorSala& l = def.jogadores[i];
    Soldado& s = p.soldados[i];
    s.humano = false;  // nobody reads the match's own input fields here
    s.nome = nomeCurto(l.nome);
    s.cos = l.cos.is_object() ? Cosmetico::fromJson(l.cos) : std::nullopt;
    s.jid = jidCurto(l.jid);
    s.aparencia = Aparencia::deIds(l.eq);
  }
  return p;
}

// Two digits per byte, high half first: 0x1f becomes "1f", so the 32-byte digest gives 64
// characters.
std::string sha256Hex(std::string_view t) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(t.data(), t.size(), md, &n, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256");
  static constexpr char hex[] = "0123456789abcdef";
  std::string r;
  r.reserve(2 * n);
  for (unsigned int i = 0; i < n; ++i) {
    r += hex[md[i] >> 4];
    r += hex[md[i] & 15];
  }
  return r;
}

// Members are initialised in declaration order, and _partida reads _def and _regras, so those two
// must stay declared before it. partidaDe throws unless there are six players, which is what lets
// the loop below index them.
Sala::Sala(api::SalaAtribuida definicao, RegrasSala regras, double agora)
    : _def(std::move(definicao)),
      _regras(regras),
      _partida(partidaDe(_def, _regras.duracao)),
      _criada(agora),
      _agora(agora) {
  _gravacao.semente = _def.semente;
  _gravacao.mapa = _partida.mapa();
  for (std::size_t i = 0; i < lugares; ++i) {
    const api::JogadorSala& l = _def.jogadores[i];
    const Soldado& s = _partida.soldados[i];
    ps::Jogador j;
    j.id = static_cast<int>(i);
    j.equipa = s.equipa;
    j.nome = s.nome;
    j.vidaMax = s.loadout.vidaMax;
    j.velocidade = s.loadout.velocidade;
    j.cos = s.cos;
    j.eq = l.eq;
    j.jid = s.jid;
    // Power is computed from the equipment itself, without the mode's factor, whereas maximum life
    // and speed come from the loadout the factor has already shaped.
    j.poder = equipamentoDe(l.eq).poder();
    _jogadores.push_back(std::move(j));
  }
}

std::int64_t Sala::ack(int soldado) const {
  return soldado >= 0 && soldado < static_cast<int>(_lugares.size()) ? _lugares[soldado].ack : 0;
}

std::int64_t Sala::aplicadas(int soldado) const {
  return soldado >= 0 && soldado < static_cast<int>(_lugares.size()) ? _lugares[soldado].aplicadas : 0;
}

// The room knows tickets only by their hash, so the one presented is hashed and compared with
// every seat's; seats without a ticket cannot be claimed.
std::optional<int> Sala::soldadoDoBilhete(std::string_view bilhete) const {
  if (bilhete.empty() || bilhete.size() > 512) return std::nullopt;
  const std::string h = sha256Hex(bilhete);
  std::optional<int> achado;
  for (std::size_t i = 0; i < _def.jogadores.size(); ++i) {
    const auto& b = _def.jogadores[i].bilhete;
    // The comparison below indexes both texts by the same k, so the lengths must match first.
    if (!b || b->size() != h.size()) continue;
    // Compared in full every time: how long this takes says nothing about the hash.
    unsigned char diferenca = 0;
    for (std::size_t k = 0; k < h.size(); ++k) diferenca |= static_cast<unsigned char>((*b)[k] ^ h[k]);
    if (diferenca == 0) achado = static_cast<int>(i);
  }
  return achado;
}

// A connection is recognised by the address of its Saida. The pointer returned is good only until
// that seat's ligacao is reset or replaced.
Sala::Ligacao* Sala::_ligacaoDe(Saida& saida) {
  for (Lugar& l : _lugares)
    if (l.ligacao && l.ligacao->saida == &saida) return &*l.ligacao;
  return nullptr;
}

void Sala::ligar(int soldado, Saida& saida, double agora) {
  // After the end everyone has had "fim" and been closed, so a late arrival is told not to retry.
  // While the result is still awaited, players may join.
  if (soldado < 0 || soldado >= static_cast<int>(_lugares.size()) || _fase == Fase::fim) {
    saida.fechar(fechoDefinitivo);
    return;
  }
  Lugar& lugar = _lugares[soldado];
  // Once the seat holds the new Saida, a later desligar for the old one matches nothing and cannot
  // throw the new connection out.
  if (lugar.ligacao && lugar.ligacao->saida != &saida) lugar.ligacao->saida->fechar(fechoDefinitivo);
  lugar.ligacao = Ligacao{&saida, soldado, agora, _regras.folgaAmostras, _regras.framesPorSegundo, agora, 0};
  // The client numbers its samples from 1 again after every "ini".
  lugar.fila.clear();
  lugar.atual.reset();
  // aplicadas and dano are left alone: they are totals for the seat over the whole match, not for
  // one connection.
  lugar.ack = 0;
  lugar.semAmostra = 0;
  _enviarIni(*lugar.ligacao);
}

// May be called again for a connection the room has already cut: no seat matches and nothing
// happens.
void Sala::desligar(Saida& saida) {
  for (std::size_t i = 0; i < _lugares.size(); ++i) {
    Lugar& l = _lugares[i];
    if (!l.ligacao || l.ligacao->saida != &saida) continue;
    l.ligacao.reset();
    l.fila.clear();
    l.atual.reset();
    _partida.largarComando(static_cast<int>(i));
  }
}

void Sala::_enviarIni(const Ligacao& l) {
  ps::Ini ini;
  ini.eu = l.soldado;
  ini.mapa = _partida.mapa();
  ini.jogadores = _jogadores;
  switch (_fase) {
    case Fase::espera:
      ini.fase = "espera";
      break;
    case Fase::contagem:
      ini.fase = "contagem";
      // Measured from the last avancar: with the end at 20 and _agora at 17.5 the client is told
      // 2.5 seconds.
      ini.contagem = std::max(0.0, _fimContagem - _agora);
      break;
    // Covers the wait for the lobby's answer too, since the client knows no separate phase for it.
    default:
      ini.fase = "jogo";
  }
  l.saida->enviar(texto(ini.toJson()));
}

void Sala::_todos(const std::string& t) {
  for (Lugar& l : _lugares)
    if (l.ligacao) l.ligacao->saida->enviar(t);
}

// Both credits refill with elapsed time up to a cap. With the default rules 0.1 s adds 3 samples
// and 6 frames, up to 10 and 60. A time earlier than the last one adds nothing.
void Sala::_recarregar(Ligacao& l, double agora) {
  const double dt = std::max(0.0, agora - l.atualizado);
  l.atualizado = agora;
  l.credito = std::min(_regras.folgaAmostras, l.credito + dt * _regras.amostrasPorSegundo);
  l.creditoFrames = std::min(_regras.framesPorSegundo, l.creditoFrames + dt * _regras.framesPorSegundo);
}

void Sala::receber(Saida& saida, std::string_view t, double agora) {
  Ligacao* l = _ligacaoDe(saida);
  if (!l) return;  // replaced or cut: what it still sends counts for nothing
  // Any frame counts as a sign of life, even one that is then ignored as malformed.
  l->ultima = agora;
  _recarregar(*l, agora);
  l->creditoFrames -= 1;
  // With a full default credit of 60, sixty frames at one instant pass and the 61st brings it to
  // -1. desligar resets the connection l points to, so l must not be used afterwards.
  if (l->creditoFrames < 0) {
    saida.fechar(fechoAbuso);
    desligar(saida);
    return;
  }
  const ps::DoCliente m = ps::lerTextoDoCliente(t);
  if (const auto* ping = std::get_if<ps::Ping>(&m)) {
    saida.enviar(texto(ps::Pong{ping->c}.toJson()));
  } else if (const auto* amostras = std::get_if<ps::Amostras>(&m)) {
    _amostras(*l, *amostras, agora);
  }
  // Anything else is ignored: malformed or of a kind a room does not read.
}

void Sala::_amostras(Ligacao& l, const ps::Amostras& a, double) {
  Lugar& lugar = _lugares[l.soldado];
  for (const ps::Amostra& s : a.e) {
    if (s.s <= l.ultimaAmostra) continue;  // repeated or out of order
    // The number is recorded before the credit is checked, so a sample dropped for lack of credit
    // cannot be sent again later.
    l.ultimaAmostra = s.s;
    // No more than real time allows: a client that sends faster gains nothing.
    if (l.credito < 1) continue;
    l.credito -= 1;
    // Outside the match a sample still spends its number and its credit but is not queued, so the
    // match does not open with old input.
    if (_fase != Fase::jogo) continue;
    lugar.fila.emplace_back(s.s, Comando{limitar(s.movimento), direcao(s.mira), s.disparo});
    while (lugar.fila.size() > _regras.maxFila) lugar.fila.pop_front();
  }
}

void Sala::_cortarInativos(double agora) {
  for (Lugar& l : _lugares) {
    if (!l.ligacao || agora - l.ligacao->ultima <= _regras.inativo) continue;
    // The reference is taken out first because desligar empties the optional it is reached
    // through.
    Saida& s = *l.ligacao->saida;
    s.fechar(fechoInativo);
    desligar(s);
  }
}

void Sala::_entrarContagem(double agora) {
  _fase = Fase::contagem;
  _fimContagem = agora + _regras.contagem;
  _todos(texto(ps::Contagem{_regras.contagem}.toJson()));
}

// Players get the start message before the first snapshot, which shows the match before any step.
// _inicioJogo is the zero from which due steps are counted.
void Sala::_comecar(double agora) {
  _fase = Fase::jogo;
  _inicioJogo = agora;
  _todos(texto(ps::Comeca{}.toJson()));
  _instantaneo();
}

void Sala::avancar(double agora) {
  _agora = agora;
  // Silent connections go first, so that they do not count as present in the check that follows.
  _cortarInativos(agora);
  if (_fase == Fase::espera) {
    // The seat's index is recovered from its address. A seat without a ticket belongs to nobody
    // who could connect, so it counts as ready.
    const bool todos = std::all_of(_lugares.begin(), _lugares.end(), [&](const Lugar& l) {
      return l.ligacao.has_value() || !_def.jogadores[&l - _lugares.data()].bilhete;
    });
    if (todos || agora - _criada >= _regras.espera) _entrarContagem(agora);
  }
  // Not an else: with a countdown of 0 the room goes from waiting to playing within one call.
  if (_fase == Fase::contagem && agora >= _fimContagem) _comecar(agora);
  if (_fase != Fase::jogo) return;

  // Due steps are counted from the start rather than added up per call, so fractions are not lost:
  // 1.01 s gives floor(60.6) = 60.
  auto devidos = static_cast<std::int64_t>(std::floor((agora - _inicioJogo) * passosPorSegundo));
  if (devidos - _passos > maxPassosSeguidos) {
    // With 100 steps done and 190 due, the room is 90 behind: the start moves 60 steps (1 s) later
    // and 130 become due, so the next call does not see the same backlog again.
    _inicioJogo += static_cast<double>(devidos - _passos - maxPassosSeguidos) / passosPorSegundo;
    devidos = _passos + maxPassosSeguidos;
  }
  while (_passos < devidos && _fase == Fase::jogo) {
    _passo();
    if (_partida.estado == EstadoPartida::terminada) {
      // The last state is sent even when the step count falls between two snapshots. The phase
      // then stops the loop, dropping steps still due.
      _instantaneo();
      _fase = Fase::resultado;
    } else if (_passos % passosPorInstantaneo == 0) {
      _instantaneo();
    }
  }
}

void Sala::_passo() {
  // One sample is used up every second step; the command set here also serves the step in between.
  if (_passos % passosPorAmostra == 0) {
    for (std::size_t i = 0; i < _lugares.size(); ++i) {
      Lugar& l = _lugares[i];
      // Seats without a connection are left to the bot.
      if (!l.ligacao) continue;
      if (!l.fila.empty()) {
        l.ack = l.fila.front().first;
        l.atual = l.fila.front().second;
        l.fila.pop_front();
        l.semAmostra = 0;
        ++l.aplicadas;
      } else if (l.atual) {
        // No sample for this slot: the soldier does not move, so that its position stays the one the
        // client predicts from the samples it sent (each moves it once, whenever it arrives). A held
        // trigger stays held for a few slots of network jitter.
        l.atual->movimento = {};
        // Counted before comparing: three empty slots keep the trigger held and the fourth
        // releases it.
        if (++l.semAmostra > maxSemAmostra) l.atual->aDisparar = false;
      }
      if (l.atual) _partida.setComando(static_cast<int>(i), *l.atual);
    }
  }
  // Recorded after the commands are set and before the update, so each entry holds what that step
  // really used.
  auto& registo = _gravacao.passos.emplace_back();
  for (std::size_t i = 0; i < _partida.soldados.size() && i < registo.size(); ++i)
    registo[i] = _partida.soldados[i].comando;

  _partida.update(passo);
  ++_passos;

  // Snapshots go out every second step, so events wait in _eventos until the next one takes them.
  for (const Evento& e : _partida.eventos) {
    std::visit(
        [this](const auto& ev) {
          using T = std::decay_t<decltype(ev)>;
          if constexpr (std::is_same_v<T, EvDisparo>) {
            _eventos.push_back(ps::EventoDisparo{ev.bala, ev.pos, ev.vel, ev.equipa, ev.alcance, ev.dono});
          } else if constexpr (std::is_same_v<T, EvBalaFim>) {
            _eventos.push_back(ps::EventoBalaFim{ev.bala});
          } else if constexpr (std::is_same_v<T, EvAbate>) {
            _eventos.push_back(ps::EventoAbate{ev.autor, ev.vitima});
          } else if constexpr (std::is_same_v<T, EvRenascer>) {
            _eventos.push_back(ps::EventoRenascer{ev.id});
          } else if constexpr (std::is_same_v<T, EvAcerto>) {
            // Hits are not sent to the players; their damage is summed for the result. The check
            // keeps an author outside the seats from indexing the array.
            if (ev.autor >= 0 && ev.autor < static_cast<int>(_lugares.size()))
              _lugares[ev.autor].dano += ev.dano;
          }
        },
        e);
  }
}

void Sala::_instantaneo() {
  ps::Estado e;
  e.tj = _partida.tempo;
  e.tr = std::max(0.0, _partida.tempoRestante);
  e.p = std::array<int, 2>{_partida.placar[Equipa::laranja], _partida.placar[Equipa::azul]};
  // A snapshot never grows past what a reader takes: the oldest events beyond it are not repeated.
  if (_eventos.size() > ps::Estado::maxEventos)
    _eventos.erase(_eventos.begin(), _eventos.end() - static_cast<std::ptrdiff_t>(ps::Estado::maxEventos));
  e.ev = std::move(_eventos);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before new events
  // are added.
  _eventos.clear();
  for (const Soldado& s : _partida.soldados) {
    e.s.push_back({s.id,
                   {arredondar(s.pos.x, 100), arredondar(s.pos.y, 100)},
                   {arredondar(s.dir.x, 1000), arredondar(s.dir.y, 1000)},
                   arredondar(s.vida, 100),
                   s.vivo() && s.protecao > 0,
                   s.vivo() ? 0 : arredondar(std::max(0.0, s.renascerEm), 100),
                   s.abates,
                   s.mortes});
  }
  // Only ack differs between recipients, so one state is reused and written out again for each.
  for (Lugar& l : _lugares) {
    if (!l.ligacao) continue;
    e.ack = l.ack;
    l.ligacao->saida->enviar(texto(e.toJson()));
  }
}

// The phase stays at resultado after this; it is resultadoPublicado that moves the room on, so it
// must be called even when the lobby gave no answer.
std::optional<api::ResultadoSala> Sala::resultadoPorPublicar() {
  if (_fase != Fase::resultado || _resultadoDado) return std::nullopt;
  _resultadoDado = true;
  api::ResultadoSala r;
  r.sala = _def.sala;
  if (_partida.vencedor) r.vencedor = *_partida.vencedor == Equipa::laranja ? "laranja" : "azul";
  r.pontos = {_partida.placar[Equipa::laranja], _partida.placar[Equipa::azul]};
  for (std::size_t i = 0; i < _lugares.size(); ++i) {
    const auto& jid = _def.jogadores[i].jid;
    // Seats without a lobby id are left out of the list, so its positions are not soldier numbers.
    if (!jid) continue;
    const Soldado& s = _partida.soldados[i];
    r.jogadores.push_back(
        {*jid, s.abates, s.mortes, arredondar(_lugares[i].dano, 100), _lugares[i].ligacao.has_value()});
  }
  return r;
}

void Sala::resultadoPublicado(const std::optional<api::CaixasResultado>& resposta) {
  // Ignores a call before the match has ended, and a second one, since the first leaves this
  // phase.
  if (_fase != Fase::resultado) return;
  _fase = Fase::fim;
  ps::Fim fim;
  fim.vencedor = _partida.vencedor;
  fim.pontos = std::array<int, 2>{_partida.placar[Equipa::laranja], _partida.placar[Equipa::azul]};
  for (const Soldado& s : _partida.soldados) fim.tabela.push_back({s.id, s.abates, s.mortes});
  for (std::size_t i = 0; i < _lugares.size(); ++i) {
    Lugar& l = _lugares[i];
    if (!l.ligacao) continue;
    // Cleared for each player; otherwise one without an entry would be sent the previous player's.
    fim.caixas = nullptr;
    const auto& jid = _def.jogadores[i].jid;
    if (resposta && jid)
      if (auto it = resposta->caixas.find(*jid); it != resposta->caixas.end()) fim.caixas = it->second;
    Saida& s = *l.ligacao->saida;
    s.enviar(texto(fim.toJson()));
    // The close comes after "fim" because fechar lets what was queued before it go out first.
    s.fechar(fechoNormal);
    l.ligacao.reset();
  }
}

}  // namespace skirmara::sala
