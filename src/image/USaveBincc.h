#pragma once

#include "image/AccessEntries.h"
#include "image/ParameterBlock.h"

#include <QByteArray>
#include <QString>

#include <array>

struct Shell;

// The two device images of a configuration.
struct BankImages
{
    QByteArray bank1; // ParameterBlock, 2048 bytes
    QByteArray bank2; // access tables, 53248 bytes
};

// The image compiler: turns ParGen.xml, S7_Protocol.xml and SNMP_Trap.xml
// into the parameter image (bin/bank1.bin) and the access-table image
// (bin/bank2.bin). It keeps one working set (the parameter block and the
// three access tables) that every compilation resets first, so nothing of an
// earlier compilation survives into the next.
class ImageCompiler
{
public:
    static constexpr int SnmpTableEntries = AccessImage::SnmpTableEntries;
    static constexpr int S7TableEntries = AccessImage::S7TableEntries;

    // Compiles the three documents. A path that is empty or names no existing
    // file counts as a missing document: its part keeps the initial values
    // and its counts stay 0. Throws BrevantError (and keeps no images) when a
    // document cannot be read or is not well-formed (file, line, column), when
    // an access-list document lacks its read or write section, or when a list
    // holds more enabled rows than its table (1024 S7 entries, 256 per SNMP
    // table).
    BankImages CompileImages(const QString &parGenFile, const QString &s7ProtocolFile,
                             const QString &snmpTrapFile);
    // The same with the active configuration's document paths.
    BankImages CompileImages(const Shell &shell);

    // Writes the images of the last successful compilation to
    // projectDir/bin/bank1.bin and projectDir/bin/bank2.bin, creating bin/
    // when it is missing. Throws BrevantError naming the file on any failure,
    // or when no compilation has succeeded; see writeImageFiles.
    void WriteImages(const QString &projectDir) const;
    void WriteImages(const Shell &shell) const;

    // Writes both files as one step (replaceFilesTogether): after a failure
    // or a kill at any moment bin/ holds the complete earlier pair or the
    // complete new one, never a new bank1.bin beside an old bank2.bin; other
    // files kept in bin/ stay. A file that cannot be written gives
    // "<file>: cannot be written: <reason>".
    static void writeImageFiles(const QString &projectDir, const BankImages &images);

    // The working set of the last compilation.
    const ParameterBlock &parameterBlock() const { return m_block; }
    // Empty until a compilation has succeeded.
    const BankImages &images() const { return m_images; }

private:
    void reset();
    void readGeneralParameters(const QString &file);
    void compileS7AccessList(const QString &file);
    void compileSnmpAccessList(const QString &file);
    QByteArray buildAccessImage() const;

    ParameterBlock m_block;
    std::array<SnmpAccessEntry, SnmpTableEntries> m_snmpRead;
    std::array<SnmpAccessEntry, SnmpTableEntries> m_snmpWrite;
    std::array<S7AccessEntry, S7TableEntries> m_s7;
    BankImages m_images;
};
