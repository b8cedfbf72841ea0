#pragma once

#include "grid/AccessListSchema.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class GridTable;
class TextTable;

// One PLC connection: the four address bytes and the TCP port. An entry whose
// fields are all -1 is free.
struct TIPPort
{
    qint32 IP1 = -1;
    qint32 IP2 = -1;
    qint32 IP3 = -1;
    qint32 IP4 = -1;
    qint32 Port = -1;
};

// The PLC connections met during one validation, shared by the read and the
// write list.
struct S7ConnectionTable
{
    std::array<TIPPort, S7MaxConnections> array_ip_Port;

    // Marks every entry free.
    void clear();

    // Returns the index of the entry that holds the connection: an entry with
    // the same five values, or else the first free entry, which then receives
    // them. Returns -1 when the table is full of other connections.
    int Check_IP_Port(qint32 b1, qint32 b2, qint32 b3, qint32 b4, qint32 p);
};

// Validates the enabled rows of both lists, read list first. Each list ends at
// its first row whose PLC Address is blank after trimming; a row counts as
// enabled only when its Enable cell, trimmed, is exactly "Y". The first rule
// that fails gives the fault (its message "Error row " + row number + the
// rule's text, with the Position limit after rule 14); nullopt means every enabled row is valid.
// nByteIn and nByteOut are the sizes of the internal data array that bound
// the Position of read and write rows.
std::optional<AccessFault> checkS7Grids(const GridTable &readGrid, const GridTable &writeGrid,
                                    const TextTable &texts, int nByteIn = S7DataArraySize,
                                    int nByteOut = S7DataArraySize);

// Loads the document as the editor loads it (a missing file gives empty
// lists) and validates it. Returns an empty text when it passes, else the
// message the editor shows for the first fault. Throws BrevantError when the
// document cannot be read.
QString checkS7ProtocolFile(const QString &path, const TextTable &texts);
