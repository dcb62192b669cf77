// What the screen benchmarks share: no secret store, the process's resident memory, a market answer of many
// listings and a small lobby serving it, an offscreen main.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <nlohmann/json.hpp>

#include "platform/segredos.h"

namespace skirmara::bench {

// No secret store: a benchmark never touches the user's credentials.
class SemSegredos final : public Segredos {
 public:
  QCoro::Task<Leitura> ler(QString) override { co_return Leitura::nenhuma(); }
  QCoro::Task<bool> gravar(QString, QString) override { co_return false; }
  QCoro::Task<bool> apagar(QString) override { co_return false; }
};

// Resident memory of this process in KiB (0 where /proc is missing).
inline long rssKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// A market answer of n listings (about 150 bytes each).
inline QByteArray respostaMercado(int n) {
  using Json = nlohmann::json;
  Json l = Json::array();
  // Appended rather than "a" + …: GCC 12 warns falsely (-Wrestrict) on that concatenation when optimising.
  const auto texto = [](std::string inicio, int k) { return inicio.append(std::to_string(k)); };
  for (int i = 0; i < n; ++i)
    l.push_back({{"id", texto("a", i)},
                 {"modelo", 301101},
                 {"nome", texto("Listing number ", i)},
                 {"vendedorNome", texto("Seller ", i % 97)},
                 {"referencia", 40},
                 {"preco", 100 + i % 900},
                 {"meu", false}});
  return QByteArray::fromStdString(Json{{"anuncios", l}}.dump());
}

// Serves the big market answer for "/api/mercado" and an empty object for anything else.
class LobbyMercado : public QTcpServer {
 public:
  explicit LobbyMercado(QByteArray mercado) : _mercado(std::move(mercado)) {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          const QByteArray pedido = s->readAll();
          const QByteArray linha = pedido.left(pedido.indexOf('\r'));
          const QByteArray corpo = linha.startsWith("GET /api/mercado") ? _mercado : QByteArray("{}");
          s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    listen(QHostAddress::LocalHost);
  }

 private:
  QByteArray _mercado;
};

// Runs the registered benchmarks inside an offscreen application.
inline int correrEcras(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace skirmara::bench
