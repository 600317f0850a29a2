#pragma once

namespace velmor {

// The program's fixed texts that are ours to choose, shown by both windows.
inline constexpr const char* CreditLine = "Feito pela equipe Velmor";
inline constexpr const char* ContactMail = "contato@velmor.example.org";
inline constexpr const char* ContactHomepage = "https://velmor.example.org/";

} // namespace velmor
