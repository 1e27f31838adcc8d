#pragma once

// What starting a new database asks of the main window's navigation state: to clear every
// request, selection and edit flag and show the reset placeholder while the records are cleared,
// and to clear them again when the reset is over. The application's navigation state implements it.

class DatabaseResetNavigation
{
public:
    virtual ~DatabaseResetNavigation() = default;

    virtual void beginDatabaseReset() = 0;
    virtual void endDatabaseReset() = 0;
};
