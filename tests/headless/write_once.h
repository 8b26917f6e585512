// How write_once ends, as its exit status: the fault-injection test reads it.
#pragma once

enum WriteOnceStatus {
    kWriteOnceWritten = 10,    // the write reported success
    kWriteOnceFailed = 11,     // the write reported failure
    kWriteOnceNotLoaded = 12,  // config.ini could not be loaded; nothing was written
    kWriteOnceNotSet = 13,     // the value was refused; nothing was written
};
