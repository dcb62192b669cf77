// The one random source type of the match code: seedable for tests, unseeded for play.
#pragma once

#include <cstdint>
#include <random>

namespace skirmara {

class Aleatorio {
 public:
  Aleatorio() : _motor(std::random_device{}()) {}
  explicit Aleatorio(std::uint64_t semente) : _motor(semente) {}

  // In [0, 1).
  double nextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(_motor); }
  // In [0, n); n must be positive.
  int nextInt(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_motor); }
  bool nextBool() { return nextInt(2) == 1; }

 private:
  std::mt19937_64 _motor;
};

}  // namespace skirmara
