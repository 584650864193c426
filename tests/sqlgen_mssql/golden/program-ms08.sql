/*
Created: -
Modified: -
Model: Shop
Database: SQL Server 2008
*/


-- Create tables section -------------------------------------------------

-- Table Customer

CREATE TABLE [Customer]
(
 [CustomerId] NOT NULL,
 [Name] DEFAULT N'nobody' NULL
)
go

-- Table Order

CREATE TABLE [Order]
(
 [OrderId] NULL,
 [Placed] DEFAULT getdate() NULL
)
go
