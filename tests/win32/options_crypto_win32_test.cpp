#include "settings/options_crypto_win32.h"
#include "tests/settings/options_kat.h"

namespace lvt {

// The same known answers as the OpenSSL side: both builds write the same files.
TEST(OptionsCipherCng, KnownAnswers) {
    CngOptionsCipher cipher;
    kat::ExpectKnownAnswers(cipher);
}

} // namespace lvt
