#pragma once

// The names of the files a configuration folder holds: its three documents
// beside each other, and the two device images in the images folder below
// them. Every reader, writer and path builder takes the names from here.
namespace ProjectFiles {

// The documents (ProjectStore::documentPaths builds their paths).
inline constexpr const char *ParGenFileName = "ParGen.xml";
inline constexpr const char *S7ProtocolFileName = "S7_Protocol.xml";
inline constexpr const char *SnmpTrapFileName = "SNMP_Trap.xml";

// The folder of the device images, created with the configuration.
inline constexpr const char *ImageDirName = "bin";
// The parameter image and the access-table image inside it.
inline constexpr const char *Bank1FileName = "bank1.bin";
inline constexpr const char *Bank2FileName = "bank2.bin";

} // namespace ProjectFiles
