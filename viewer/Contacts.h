// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where users get the collection stores, order them on disk, and report a fault. Kept in one
// place so that a deployment changes them here only.

#include <QString>

namespace viewer::Contacts {

inline QString DownloadAddress()
{
    return QStringLiteral("https://orvani-search.example.org/download");
}
inline QString OrderAddress()
{
    return QStringLiteral("https://orvani-search.example.org/order");
}
inline QString ContactAddress()
{
    return QStringLiteral("support@orvani-search.example.org");
}

} // namespace viewer::Contacts
