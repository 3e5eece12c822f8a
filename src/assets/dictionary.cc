// The translation dictionary.
//
// The fixed Spanish table below, merged once with the translations that the
// app table carries (app_table.h), into one map per language. The merged
// maps are built on first use and never change afterwards; an entry of the
// fixed table wins over an app table entry with the same key.

#include "assets/dictionary.h"

#include <map>
#include <string>
#include <utility>

#include "assets/app_table.h"

namespace qz::assets::detail {
namespace {

// Answers term lookups from a two-level map, keyed by language code and then by English text.
// build() copies the constant rows into strings the map owns, dictionaries() keeps that single
// result, and lookup() searches it without ever adding a key. Because the first entry stored under
// a key stays, the order of the two loops in build() decides which source wins. The views lookup()
// returns point into the static map, so changing the map after it is built could leave callers
// with dangling text.
struct Entry {
  std::string_view term;
  std::string_view translation;
};

constexpr Entry kSpanish[] = {
    {"A great quote I solved", "Una gran cita que resolví"},
    {"A great quote I just solved:", "Una gran cita que acabo de resolver:"},
    {"Casual", "Casual"},
    {"Expert Time", "Hora del Experto"},
    {"Master", "Maestro"},
    {"Theme", "Tema"},
    {"System", "Sistema"},
    {"Light", "Ligero"},
    {"Dark", "Oscuro"},
    {"Hidden", "Ocultos"},
    {"Edit", "Editar"},
    {"Hide", "Ocultar"},
    {"Library", "Biblioteca"},
    {"Clear", "Recomenzar"},
    {"Unhide", "Mostrar"},
    {"More", "Más"},
    {"Guide", "Guía"},
    {"Contact Us", "Contáctenos"},
    {"Your Questions", "Tus Preguntas"},
    {"Leave Review", "Deje Opinión"},
    {"Share", "Compartir"},
    {"About Us", "Sobre Nosotros"},
    {"By Difficulty", "Por Dificultad"},
    {"By Publisher", "Por Autor"},
    {"Other Games", "Otros Juegos"},
    {"Version", "Versión"},
    {"Get Help", "Obtenga Ayuda"},
    {"Ask a question, or say hello.", "Haga una pregunta, o diga hola."},
    {"Badge", "Premio"},
    {"Cancel", "Cancelar"},
    {"Clues", "Definiciones"},
    {"Difficulty", "Dificultad"},
    {"Done", "Listo"},
    {"English Puzzles", "Puzzles en Inglés"},
    {"Expert", "Experto"},
    {"More Info", "Más Información"},
    {"No Hints", "Sin Pistas"},
    {"Check Progress", "Verificar Progreso"},
    {"Erase Mistakes", "Borrar Errores"},
    {"Reveal", "Revelar"},
    {"OK", "OK"},
    {"Puzzle", "Damero"},
    {"Puzzles", "Dameros"},
    {"Solved", "Resueltos"},
    {"Spanish Puzzles", "Puzzles en Español"},
    {"Started", "Empezado"},
    {"Solving Time", "Tiempo de Resolución"},
    {"Hints Taken", "Pistas Usadas"},
    {"Hint Taken", "Pista Usada"},
    {"No Hints Taken", "Sin Pistas"},
    {"Faster than Expert", "Más Rápido que Experto"},
    {"Slower than Expert", "Más Lento que Experto"},
    {"Play Next", "Jugar Siguiente"},
    {"Close", "Cerrar"},
    {"Show Badges", "Mostrar Insignias"},
    {"Show Puzzle", "Mostrar Damero"},
    {"Solved, Badge, Earned", "Resuelto, Insignia, Obtenido"},
    {"No Hints, Badge, Earned", "Sin Pistas, Insignia, Ganada"},
    {"Expert, No Hints, Badges, Earned", "Experto, Sin Pistas, Insignias, Obtenidas"},
    {".html", "-es.html"},
};

struct Language {
  std::string_view code;
  const Entry* begin;
  const Entry* end;
};

// A further language needs its own Entry array and a row here, with both pointers taken from that
// same array.
constexpr Language kLanguages[] = {
    {"es", std::begin(kSpanish), std::end(kSpanish)},
};

using Dictionaries = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

Dictionaries build() {
  Dictionaries out;
  for (const Language& language : kLanguages) {
    auto& terms = out[std::string(language.code)];
    for (const Entry* e = language.begin; e != language.end; ++e)
      terms.emplace(std::string(e->term), std::string(e->translation));
  }
  // emplace keeps an existing key, so the fixed table wins.
  for (const Translation& t : app_table().translations)
    out[t.language].emplace(t.term, t.translation);
  return out;
}

const Dictionaries& dictionaries() {
  // A local static is initialized once, even if several threads arrive together, and a build()
  // that throws is tried again on the next call.
  static const Dictionaries kDictionaries = build();
  return kDictionaries;
}

}  // namespace

std::optional<std::string_view> lookup(std::string_view language, std::string_view term) {
  const Dictionaries& all = dictionaries();
  // std::less<> lets find compare a string_view directly with the stored strings, without a
  // temporary std::string.
  auto lang = all.find(language);
  if (lang == all.end()) return std::nullopt;
  auto entry = lang->second.find(term);
  if (entry == lang->second.end()) return std::nullopt;
  return std::string_view(entry->second);
}

}  // namespace qz::assets::detail
