// One visitor out of several lambdas, for std::visit over a frame variant. Give it no catch-all: a kind
// added to the variant then fails to compile until every receiver handles it.
#pragma once

namespace skirmara::protocolo {

template <class... F>
struct Sobrecarga : F... {
  using F::operator()...;
};
template <class... F>
Sobrecarga(F...) -> Sobrecarga<F...>;

}  // namespace skirmara::protocolo
