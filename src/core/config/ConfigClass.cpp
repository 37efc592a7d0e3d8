/*
 * Defines the one shared current language, which starts as SimpleChinese.
 */
#include "core/config/ConfigClass.h"

namespace cw {

LanguageType ConfigClass::CurLanguageType = LanguageType::SimpleChinese;

}  // namespace cw
