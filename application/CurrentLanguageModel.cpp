/*
 * Sets the Japanese flag once from the platform's locale language code.
 */
#include "application/CurrentLanguageModel.h"

#include "platform/Locale.h"

namespace x58316_application
{
void CurrentLanguageModel::setLanguageFromLocale()
{
    isJapanese = platform::getLanguageCode() == "ja" ? 1 : 0;
}
} // namespace x58316_application
