#pragma once
// Start-up tells the library the program folder once.

#include <string>
#include <string_view>

namespace suite {

class ClsLibreriaAux {
public:
    // Remembers the folder; nothing the program does depends on it.
    void InformaCarpeta(std::string_view carpeta) { carpeta_ = std::string(carpeta); }
    const std::string& Carpeta() const { return carpeta_; }

private:
    std::string carpeta_;
};

}  // namespace suite
