// Where the program's read-only data lives: the folder that holds the module (data/app.so) and assets/.
#pragma once

#include <QString>

namespace skirmara {

// The data folder: the folder of the loaded module when it holds assets/, else "data" beside the
// executable (a test or tool program that links the layers statically).
QString pastaDados();
// pastaDados()/assets: sounds in sons/, card pictures in cartas/.
QString pastaAssets();

}  // namespace skirmara
