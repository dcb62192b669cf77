#include "lobby/vigias_pg.h"

#include <libpq-fe.h>

#include <chrono>
#include <iostream>

#include "logic/protocolo/lobby.h"

namespace skirmara::lobby {

namespace {

constexpr std::chrono::seconds intervalo{1};
// The queue's lock, apart from the migrations' transaction lock.
constexpr const char* pedirLock = "SELECT pg_try_advisory_lock(5377002)";

// A connection that gives up within seconds when the server does not answer, so a database that is away
// does not hold up the loop for long.
PGconn* ligar(const std::string& url, const char* para) {
  const char* chaves[] = {"dbname", "connect_timeout", nullptr};
  const char* valores[] = {url.c_str(), "3", nullptr};
  PGconn* c = PQconnectdbParams(chaves, valores, 1);
  if (PQstatus(c) != CONNECTION_OK) {
    std::cerr << "skirmara-lobby: " << para
              << ": cannot connect to PostgreSQL: " << (c ? PQerrorMessage(c) : "out of memory");
    PQfinish(c);
    return nullptr;
  }
  PQsetNoticeProcessor(
      c, [](void*, const char*) {}, nullptr);
  return c;
}

}  // namespace

// ---------------------------------------------------------------- the listener

struct OuvintePg::Estado {
  std::string url;
  Eventos& eventos;
  Reator* reator = nullptr;
  PGconn* c = nullptr;
  int fd = -1;
  bool caiu = false;

  void ligarJa() {
    c = ligar(url, "events");
    if (c) {
      PGresult* r = PQexec(c, ("LISTEN " + std::string(canalNotificacoes)).c_str());
      const bool bom = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (bom) {
        std::cout << linhaOuvinte << std::endl;
        fd = PQsocket(c);
        // What was sent while this process was not listening is lost: its players reload their profile.
        if (caiu) eventos.aTodos(protocolo::lobby::Perfil{}.toJson());
        caiu = false;
        entregar();  // what came in with the answer is read already: the socket will not say so
        esperar();
        return;
      }
      std::cerr << "skirmara-lobby: events: LISTEN failed: " << PQerrorMessage(c);
      PQfinish(c);
      c = nullptr;
    }
    reator->depois(intervalo, [this] { ligarJa(); });
  }

  void esperar() {
    reator->quandoLegivel(fd, [this] { ler(); });
  }

  void ler() {
    if (!PQconsumeInput(c) || PQstatus(c) != CONNECTION_OK) {
      std::cerr << "skirmara-lobby: events: the connection dropped: " << PQerrorMessage(c);
      caiu = true;
      largar();
      reator->depois(intervalo, [this] { ligarJa(); });
      return;
    }
    entregar();
    esperar();
  }

  void entregar() {
    while (PGnotify* n = PQnotifies(c)) {
      eventos.recebido(n->extra ? n->extra : "");
      PQfreemem(n);
    }
  }

  void largar() {
    if (fd >= 0 && reator) reator->esquecer(fd);
    fd = -1;
    PQfinish(c);
    c = nullptr;
  }
};

OuvintePg::OuvintePg(std::string url, Eventos& eventos)
    : _e(std::make_unique<Estado>(Estado{std::move(url), eventos})) {}

OuvintePg::~OuvintePg() {
  _e->reator = nullptr;  // the loop has gone, and its waits with it
  _e->largar();
}

void OuvintePg::arrancar(Reator& reator) {
  _e->reator = &reator;
  _e->ligarJa();
}

// ---------------------------------------------------------------- the queue's lock

struct LiderPg::Estado {
  std::string url;
  Reator* reator = nullptr;
  PGconn* c = nullptr;
  int fd = -1;
  bool detem = false;
  bool disseEspera = false;

  void tentar() {
    if (!c) c = ligar(url, "matchmaker");
    if (c) {
      PGresult* r = PQexec(c, pedirLock);
      const bool respondeu = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
      const bool tenho = respondeu && PQgetvalue(r, 0, 0)[0] == 't';
      PQclear(r);
      if (tenho) {
        detem = true;
        std::cout << linhaMatchmaker << std::endl;
        // An idle session says nothing: readable means it ended.
        fd = PQsocket(c);
        reator->quandoLegivel(fd, [this] { vigiar(); });
        return;
      }
      if (!respondeu) {
        largar();
      } else if (!disseEspera) {
        disseEspera = true;
        std::cout << linhaEspera << std::endl;
      }
    }
    reator->depois(intervalo, [this] { tentar(); });
  }

  void vigiar() {
    if (PQconsumeInput(c) && PQstatus(c) == CONNECTION_OK) {
      reator->quandoLegivel(fd, [this] { vigiar(); });
      return;
    }
    std::cerr << "skirmara-lobby: matchmaker: the lock's connection dropped; this process stops matching\n";
    largar();
    reator->depois(intervalo, [this] { tentar(); });
  }

  void largar() {
    detem = false;
    if (fd >= 0 && reator) reator->esquecer(fd);
    fd = -1;
    PQfinish(c);
    c = nullptr;
  }
};

LiderPg::LiderPg(std::string url) : _e(std::make_unique<Estado>(Estado{std::move(url)})) {}

LiderPg::~LiderPg() {
  _e->reator = nullptr;
  _e->largar();
}

void LiderPg::arrancar(Reator& reator) {
  _e->reator = &reator;
  _e->tentar();
}

bool LiderPg::souMatchmaker() const {
  return _e->detem;
}

}  // namespace skirmara::lobby
