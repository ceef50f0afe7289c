/*
 * Holds the process-wide storage client behind a plain pointer that starts at a static HTTP client
 * and falls back to it on null.
 */
#include "net/storage/object_storage_client.h"

#include "net/storage/http_object_storage_client.h"

namespace zv {

namespace {

HttpObjectStorageClient g_httpClient;
ObjectStorageClient* g_client = &g_httpClient;

} // namespace

ObjectStorageClient& ObjectStorageClient::instance()
{
    return *g_client;
}

void ObjectStorageClient::setInstance(ObjectStorageClient* client)
{
    g_client = client ? client : &g_httpClient;
}

} // namespace zv
