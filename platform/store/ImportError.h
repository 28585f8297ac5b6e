// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Why an import or a build step was refused: the message names the file and the record.

#include <QString>
#include <stdexcept>

namespace importers {

class ImportError : public std::runtime_error
{
public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace importers
