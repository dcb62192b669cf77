// What the screen benchmarks share: no secret store, the process's resident memory, an offscreen main.
#pragma once

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QByteArray>
#include <QFile>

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
