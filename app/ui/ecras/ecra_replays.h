// The Replays screen: the training matches kept on this device, newest first; one opens the replay view.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <QString>

#include "logic/arquivo_replays.h"
#include "ui/kit/paginas.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace skirmara {

struct Replay;

// The folder of the kept replays, inside the data dir; empty while no data dir is known.
std::filesystem::path pastaReplays();
// How a training match is saved when it ends or is left: into pastaReplays(), failures logged.
std::function<void(const Replay&)> guardarReplays();

// One list line: "date · arena · score · result".
QString linhaReplay(const Replay& r);

class EcraReplays : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraReplays(std::filesystem::path pasta = pastaReplays(), QWidget* pai = nullptr);

  // The list's buttons, newest first.
  const std::vector<QPushButton*>& linhas() const { return _linhas; }
  QLabel* vazio() const { return _vazio; }
  // Reads the folder again.
  void recarregar();

 private:
  void _abrir(const std::filesystem::path& caminho);

  std::filesystem::path _pasta;
  QVBoxLayout* _lista;
  QLabel* _vazio;
  std::vector<QPushButton*> _linhas;
};

}  // namespace skirmara
